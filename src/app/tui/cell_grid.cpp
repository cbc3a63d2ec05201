/*
 * Keeps the screen as one vector of cells, row after row, beside a cursor that moves as a
 * terminal's would. Text and single characters pass through write, which stores a cell and
 * advances the cursor; lines store their cells directly and leave the cursor at their start.
 * Drawing that starts outside the grid changes nothing, not even the cursor.
 */
#include "app/tui/cell_grid.h"

#include <algorithm>

#include "text/cp1251.h"

namespace zorvan::tui {

CellGrid::CellGrid(int rows, int columns) { resize(rows, columns); }

void CellGrid::clear() {
  std::fill(cells_.begin(), cells_.end(), Cell{});
  cursorRow_ = 0;
  cursorColumn_ = 0;
  cursorVisible_ = false;
}

void CellGrid::resize(int rows, int columns) {
  // A negative size counts as 0, which leaves an empty grid where every position is outside.
  rows_ = std::max(rows, 0);
  columns_ = std::max(columns, 0);
  cells_.assign(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(columns_), Cell{});
  // The cells are already blank here; this call brings the cursor home, so it can't keep a
  // position from the old size.
  clear();
}

Cell* CellGrid::cell(int row, int column) {
  if (row < 0 || row >= rows_ || column < 0 || column >= columns_) return nullptr;
  return &cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
                 static_cast<std::size_t>(column)];
}

const Cell& CellGrid::at(int row, int column) const {
  // One shared blank cell, so a reader gets a valid reference for any position.
  static const Cell kOutside;
  if (row < 0 || row >= rows_ || column < 0 || column >= columns_) return kOutside;
  return cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
                static_cast<std::size_t>(column)];
}

bool CellGrid::write(int row, int column, char32_t c, CellStyle style) {
  Cell* target = cell(row, column);
  if (target == nullptr) return false;
  *target = {c, style, true};
  // As a terminal's cursor: on to the next column, the next row after the
  // last one, and no further than the last cell.
  if (column + 1 < columns_) {
    cursorRow_ = row;
    cursorColumn_ = column + 1;
    return true;
  }
  if (row + 1 < rows_) {
    cursorRow_ = row + 1;
    cursorColumn_ = 0;
    return true;
  }
  // The last cell has been written even though the result is false; false only says there is no
  // next position.
  cursorRow_ = row;
  cursorColumn_ = column;
  return false;
}

void CellGrid::put(int row, int column, std::wstring_view text, int maxColumns, CellStyle style) {
  if (row < 0 || row >= rows_ || column < 0 || column >= columns_ || maxColumns <= 0) return;
  // With 10 columns, column 7 and maxColumns 5, room is 3: columns 7 to 9 are filled and the
  // cursor wraps to the next row, if there is one.
  const int room = std::min(maxColumns, columns_ - column);
  const std::wstring_view shown = text.substr(0, static_cast<std::size_t>(std::max(room, 0)));
  // Needed for empty text, where the loop never runs.
  moveCursor(row, column);
  int at = column;
  for (const wchar_t c : shown) {
    if (!write(row, at++, static_cast<char32_t>(c), style)) return;
  }
}

void CellGrid::putCharacter(int row, int column, char32_t c, CellStyle style) {
  if (cell(row, column) == nullptr) return;
  moveCursor(row, column);
  write(row, column, c, style);
}

void CellGrid::horizontalLine(int row, int column, char32_t c, int length, CellStyle style) {
  if (cell(row, column) == nullptr) return;
  moveCursor(row, column);
  for (int i = 0; i < length && column + i < columns_; ++i)
    *cell(row, column + i) = {c, style, true};
}

void CellGrid::verticalLine(int row, int column, char32_t c, int length, CellStyle style) {
  if (cell(row, column) == nullptr) return;
  moveCursor(row, column);
  for (int i = 0; i < length && row + i < rows_; ++i) *cell(row + i, column) = {c, style, true};
}

std::string CellGrid::rowText(int row) const {
  std::string text;
  // A row outside the grid gives columns_ spaces, through at's blank cell.
  for (int column = 0; column < columns_; ++column)
    zorvan::appendUtf8(&text, at(row, column).character);
  return text;
}

void CellGrid::moveCursor(int row, int column) {
  cursorRow_ = row;
  cursorColumn_ = column;
}

}  // namespace zorvan::tui
