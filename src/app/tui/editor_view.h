// The knowledge editor's and «Почему?»'s full-screen views in a terminal,
// apart from curses: where their rows go for a terminal size, how a record's
// row is laid into columns and clipped, how the list scrolls and moves, and
// the edit form's fields with the field that has the focus.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/tui/key_hints.h"
#include "app/tui/line_editor.h"

namespace zorvan::tui {

// The rows of a full-screen view: a title or search row on top, the body,
// a row of messages and the key hints at the bottom.
struct ViewLayout {
  int rows = 0;
  int columns = 0;
  int topRow = 0;
  // The list's column headings (the editor) or the first body row.
  int headerRow = 1;
  int bodyTop = 2;
  int bodyBottom = 0;  // the last row of the body
  // The rows of messages: the first, and how many.
  int messageRow = 0;
  int messageRows = 1;
  int hintRow = 0;

  int bodyRows() const { return bodyBottom - bodyTop + 1; }
};

// Nothing where the conversation's layout would not fit either (the
// too-small notice applies). A long message takes up to kMaxMessageRows
// rows from the body, as far as the body keeps three.
inline constexpr int kMaxMessageRows = 5;
std::optional<ViewLayout> layoutView(int rows, int columns, int messageRows = 1);

// A message (Windows-1251) wrapped for the message rows of a view
// `columns` wide: at most kMaxMessageRows lines, the last cut with "..."
// when the rest does not fit.
std::vector<std::string> messageLines(std::string_view message, int columns);

// The columns of the record list: the set cell ("2 из 3"), the answer and
// the questions, each followed by a blank except the last.
struct ListColumns {
  int set = 0;
  int answer = 0;
  int questions = 0;
};
ListColumns listColumns(int columns);

// text cut to width columns, its last column an ellipsis when it was cut;
// padded with blanks to width.
std::wstring clippedCell(std::wstring_view text, int width);

// One row of the list: the cells side by side in their columns, exactly
// set + answer + questions + the blanks between them wide.
std::wstring listRow(std::wstring_view set, std::wstring_view answer, std::wstring_view questions,
                     const ListColumns& columns);

// The first of `count` items shown in `rows` rows so that `selected` is in
// view, scrolling from `first` only as far as needed.
std::size_t keepInView(std::size_t first, std::size_t selected, std::size_t count,
                       std::size_t rows);

enum class ListMove { up, down, pageUp, pageDown, home, end };

// The place the selection moves to among `count` items, `rows` of which are
// shown at a time; a page keeps one row in view.
std::size_t movedSelection(std::size_t selected, std::size_t count, ListMove move,
                           std::size_t rows);

// The edit form: the answer line, the question lines, and the directive
// toggle, one of which has the focus. Text is Windows-1251.
class EditorForm {
 public:
  EditorForm();

  // Fills the form; questions one a line ("\n" between them). A form
  // always has at least one question line to type into.
  void load(std::string_view answer, std::string_view questions, bool directive);

  LineEditor& answer() { return answer_; }
  const LineEditor& answer() const { return answer_; }
  std::vector<LineEditor>& questions() { return questions_; }
  const std::vector<LineEditor>& questions() const { return questions_; }
  // The question lines joined by "\n", as the session takes them.
  std::string questionsText() const;
  bool directive() const { return directive_; }
  void toggleDirective() { directive_ = !directive_; }

  // Fields in order: 0 the answer, 1..n the questions, n + 1 the toggle.
  std::size_t fieldCount() const { return questions_.size() + 2; }
  std::size_t focus() const { return focus_; }
  void focusNext();
  void focusPrevious();
  bool answerFocused() const { return focus_ == 0; }
  bool toggleFocused() const { return focus_ == fieldCount() - 1; }
  // The line the focus is in (the answer or a question), or none on the
  // toggle.
  LineEditor* focusedLine();
  // A new empty question line after the focused one (after the last when
  // the focus is elsewhere), which takes the focus.
  void addQuestionLine();
  // Removes the focused question line when it is empty and not the only
  // one; the focus goes to the line before. False when nothing was removed.
  bool removeEmptyQuestionLine();

  // True when a field holds 0x98, which stands for a typed character
  // Windows-1251 has no byte for.
  bool holdsUnmappable() const;

 private:
  static LineEditor line();

  LineEditor answer_;
  std::vector<LineEditor> questions_;
  bool directive_ = false;
  std::size_t focus_ = 0;
};

// The byte a typed character without a Windows-1251 byte is kept as in the
// editor's fields and search line.
inline constexpr char kUnmappableInField = '\x98';

// The rows of the form from the top: the answer's label and line, the
// questions' label and lines, a blank row and the toggle. The row of each
// field, for a form that starts at row 0.
int formFieldRow(std::size_t field, std::size_t questionCount);
// Rows the whole form takes.
int formRows(std::size_t questionCount);
// The first form row shown in `rows` rows so that the focused field and its
// label stay in view, scrolling from `first` only as far as needed.
int formFirstRow(int first, std::size_t focus, std::size_t questionCount, int rows);

// «Почему?»: the explanation's lines wrapped to the width, then a heading
// and one row for each record it can open. How many body rows each part
// gets: the records as many as there are (at most half the body, at least
// one row for the lines).
struct WhySplit {
  int lineRows = 0;
  int recordRows = 0;  // the heading of the records included
};
WhySplit splitWhy(int bodyRows, std::size_t recordCount);

// The explanation's lines (Windows-1251) wrapped to a view `columns` wide,
// its last column left free; a line's continuation keeps the line's indent,
// so the parts of a record stay under it.
std::vector<std::string> whyScreenLines(const std::vector<std::string>& lines, int columns);

// The key hints of the editor's list, its form, a question being answered,
// and «Почему?», with the editor's own words for its actions.
const std::vector<KeyHint>& editorListHints();
const std::vector<KeyHint>& editorFormHints();
const std::vector<KeyHint>& confirmHints();
// The question about typing whose record another copy changed or removed:
// only the letters answer Да or Нет.
const std::vector<KeyHint>& conflictHints();
// The question asked before the form is left with typing not saved: save,
// drop the typing, or stay in the form.
const std::vector<KeyHint>& unsavedHints();
// The hints under the offer to join a set: Да or Нет.
const std::vector<KeyHint>& joinHints();
const std::vector<KeyHint>& whyHints();

}  // namespace zorvan::tui
