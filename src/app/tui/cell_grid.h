// The screen as a grid of cells, drawn in memory: each cell a character (a
// Unicode code point) with its look. The views draw here; the terminal
// copies the grid to the screen (terminal.h), and tests read it as it is.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zorvan::tui {

// How a cell looks: its colour pair (0: the terminal's own colours) and
// the attributes over it.
struct CellStyle {
  int pair = 0;
  bool bold = false;
  bool reverse = false;
  bool underline = false;

  CellStyle withBold() const { return {pair, true, reverse, underline}; }
  CellStyle withReverse() const { return {pair, bold, true, underline}; }
  CellStyle withUnderline() const { return {pair, bold, reverse, true}; }
  bool operator==(const CellStyle&) const = default;
};

struct Cell {
  char32_t character = U' ';
  CellStyle style;
  // Drawn since the grid was cleared; a cell never drawn shows the
  // screen's background.
  bool drawn = false;
  bool operator==(const Cell&) const = default;
};

// The characters of a frame's lines and corners.
inline constexpr char32_t kFrameHorizontal = U'─';
inline constexpr char32_t kFrameVertical = U'│';
inline constexpr char32_t kFrameUpperLeft = U'┌';
inline constexpr char32_t kFrameUpperRight = U'┐';
inline constexpr char32_t kFrameLowerLeft = U'└';
inline constexpr char32_t kFrameLowerRight = U'┘';

class CellGrid {
 public:
  CellGrid(int rows, int columns);

  int rows() const { return rows_; }
  int columns() const { return columns_; }

  // Every cell blank and not drawn; the cursor hidden at the top left.
  void clear();
  // Changes the size; the grid is cleared.
  void resize(int rows, int columns);

  // Writes text from row, column on, cut at maxColumns and at the grid's
  // right edge, as a terminal writes a line: the cursor moves on after
  // it. Outside the grid nothing is written.
  void put(int row, int column, std::wstring_view text, int maxColumns, CellStyle style);
  // One character, as put writes it.
  void putCharacter(int row, int column, char32_t c, CellStyle style);
  // A line of `length` copies of c from row, column rightwards or
  // downwards, cut at the edge; the cursor stays where it was put.
  void horizontalLine(int row, int column, char32_t c, int length, CellStyle style);
  void verticalLine(int row, int column, char32_t c, int length, CellStyle style);

  const Cell& at(int row, int column) const;
  // A row's characters as UTF-8, trailing blanks kept.
  std::string rowText(int row) const;

  // Where the cursor stands: after the last write, or where it was moved.
  int cursorRow() const { return cursorRow_; }
  int cursorColumn() const { return cursorColumn_; }
  bool cursorVisible() const { return cursorVisible_; }
  void moveCursor(int row, int column);
  void setCursorVisible(bool visible) { cursorVisible_ = visible; }

 private:
  Cell* cell(int row, int column);
  // Writes one cell and moves the cursor past it, wrapping to the next
  // row; false at the grid's last cell, where the cursor stays.
  bool write(int row, int column, char32_t c, CellStyle style);

  int rows_ = 0;
  int columns_ = 0;
  std::vector<Cell> cells_;
  int cursorRow_ = 0;
  int cursorColumn_ = 0;
  bool cursorVisible_ = false;
};

}  // namespace zorvan::tui
