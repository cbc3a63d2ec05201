/*
 * Works out where the editor's screens put things, as plain calculations on sizes, positions and
 * text without drawing. Sizes go through layoutView, listColumns and splitWhy; scrolling and
 * moving take the old position and return the new one, so the caller keeps that state. EditorForm
 * is the exception: it owns the typed lines and numbers its fields 0 for the answer, then the
 * questions, then the toggle. formFieldRow and formFirstRow use the same numbering, so the two
 * must change together. Text is measured at one byte or one wide character per column.
 */
#include "app/tui/editor_view.h"

#include <algorithm>

#include "app/common/editor_session.h"
#include "app/tui/layout.h"
#include "app/tui/pane_text.h"
#include "state/chat_state.h"
#include "text/cp1251.h"

namespace zorvan::tui {
namespace {

// The set cell's column: "12 из 34" and a blank, or "2 из 3" on a narrow
// terminal, where sets of more than nine records are rare.
constexpr int kWideSetColumns = 9;
constexpr int kNarrowSetColumns = 7;
constexpr int kWideFrom = 60;
// The answer's share of what the set cell leaves, in percent.
constexpr int kAnswerShare = 45;

// Windows-1251 text as it shows on screen.
std::wstring wide(std::string_view cp1251) {
  std::wstring text;
  for (char byte : cp1251) {
    // The cast to unsigned char matters: where char is signed, Cyrillic bytes are negative and
    // would not give a valid code.
    text.push_back(static_cast<wchar_t>(cp1251ToCodePoint(static_cast<unsigned char>(byte))));
  }
  return text;
}

}  // namespace

std::optional<ViewLayout> layoutView(int rows, int columns, int messageRows) {
  if (rows < kMinRows || columns < kMinColumns) return std::nullopt;
  ViewLayout layout;
  layout.rows = rows;
  layout.columns = columns;
  layout.hintRow = rows - 1;
  // Three rows of body stay: a list row and a question box over it.
  layout.messageRows = std::clamp(messageRows, 1, std::min(kMaxMessageRows, rows - 6));
  layout.messageRow = layout.hintRow - layout.messageRows;
  layout.bodyBottom = layout.messageRow - 1;
  return layout;
}

std::vector<std::string> messageLines(std::string_view message, int columns) {
  if (message.empty()) return {};
  // The last column stays free, as on the hint row.
  const auto width = static_cast<std::size_t>(std::max(columns - 1, 4));
  std::vector<std::string> lines = wrapPaneText(message, width);
  if (lines.size() > static_cast<std::size_t>(kMaxMessageRows)) {
    lines.resize(kMaxMessageRows);
    std::string& last = lines.back();
    // Cuts only as much as the dots need: at width 20 a line of 19 is cut to 17 and ends up 20
    // long, while a line of 12 keeps all its text.
    if (last.size() + 3 > width) last.resize(width - 3);
    last += "...";
  }
  return lines;
}

ListColumns listColumns(int columns) {
  ListColumns list;
  list.set = columns >= kWideFrom ? kWideSetColumns : kNarrowSetColumns;
  const int rest = std::max(columns - list.set, 2);
  // At 80 columns the set takes 9 and 71 remain: 31 for the answer and 40 for the questions. The
  // questions get the remainder rather than their own percentage, so rounding loses no column.
  list.answer = rest * kAnswerShare / 100;
  list.questions = rest - list.answer;
  return list;
}

std::wstring clippedCell(std::wstring_view text, int width) {
  if (width <= 0) return {};
  const auto room = static_cast<std::size_t>(width);
  std::wstring cell(text.substr(0, room));
  // "abcdef" in 4 columns becomes "abc…", and "ab" is padded to 4. back() is valid because text
  // longer than room has filled at least one column.
  if (text.size() > room) cell.back() = L'…';
  cell.resize(room, L' ');
  return cell;
}

std::wstring listRow(std::wstring_view set, std::wstring_view answer, std::wstring_view questions,
                     const ListColumns& columns) {
  // Each cell leaves its last column blank, so neighbours never touch; the
  // set's number stands right-aligned against the answer.
  std::wstring row;
  const int setText = columns.set - 1;
  if (setText > 0) {
    const std::wstring cell = clippedCell(set, setText);
    // clippedCell pads on the right, so the padding is moved to the front: "2 из 3" in 8 columns
    // becomes two blanks and the text, then the separating blank.
    const std::size_t used = std::min(set.size(), cell.size());
    row += std::wstring(cell.size() - used, L' ') + cell.substr(0, used) + L' ';
  }
  row += clippedCell(answer, columns.answer - 1) + L' ';
  row += clippedCell(questions, columns.questions);
  return row;
}

std::size_t keepInView(std::size_t first, std::size_t selected, std::size_t count,
                       std::size_t rows) {
  if (rows == 0 || count <= rows) return 0;
  // Pulls first back after the list has shrunk: with 20 items in 5 rows it cannot exceed 15, so no
  // rows stay empty below the last item.
  first = std::min(first, count - rows);
  // A selection outside the list, such as npos, leaves the scroll where it is. Otherwise the list
  // moves just enough: item 10 below a window of 5 gives 6, showing 6 to 10.
  if (selected >= count) return first;
  if (selected < first) return selected;
  if (selected >= first + rows) return selected - rows + 1;
  return first;
}

std::size_t movedSelection(std::size_t selected, std::size_t count, ListMove move,
                           std::size_t rows) {
  if (count == 0) return 0;
  const std::size_t last = count - 1;
  // With 10 rows a page moves by 9, so the old edge row stays visible; a single row still moves by
  // 1.
  const std::size_t page = rows > 1 ? rows - 1 : 1;
  selected = std::min(selected, last);
  switch (move) {
    case ListMove::up:
      return selected > 0 ? selected - 1 : 0;
    case ListMove::down:
      return std::min(selected + 1, last);
    case ListMove::pageUp:
      // Compared before subtracting, since an unsigned result below zero would wrap to a huge
      // index.
      return selected > page ? selected - page : 0;
    case ListMove::pageDown:
      return std::min(selected + page, last);
    case ListMove::home:
      return 0;
    case ListMove::end:
      return last;
  }
  return selected;
}

// Starts with one question line; load() and removeEmptyQuestionLine() never go below one either.
EditorForm::EditorForm() : answer_(line()) { questions_.push_back(line()); }

LineEditor EditorForm::line() { return LineEditor(kMaxPhraseBytes); }

void EditorForm::load(std::string_view answer, std::string_view questions, bool directive) {
  answer_.setText(answer);
  questions_.clear();
  std::size_t start = 0;
  // The <= makes a trailing line break count: "a\n" gives "a" and an empty line, "a\nb" gives two
  // lines, and empty text gives one empty line. questionsText() joins them back unchanged.
  while (start <= questions.size()) {
    const std::size_t end = std::min(questions.find('\n', start), questions.size());
    questions_.push_back(line());
    questions_.back().setText(questions.substr(start, end - start));
    start = end + 1;
  }
  if (questions.empty()) questions_.resize(1, line());
  directive_ = directive;
  focus_ = 0;
}

std::string EditorForm::questionsText() const {
  std::string text;
  for (std::size_t i = 0; i < questions_.size(); ++i) {
    if (i > 0) text += '\n';
    text += questions_[i].text();
  }
  return text;
}

void EditorForm::focusNext() { focus_ = (focus_ + 1) % fieldCount(); }

// Adds fieldCount() before taking 1 away so that the unsigned value cannot wrap: with 4 fields, 0
// goes to 3, the toggle.
void EditorForm::focusPrevious() { focus_ = (focus_ + fieldCount() - 1) % fieldCount(); }

// The pointer leads into questions_, so it is valid only until a question line is added or removed
// or the form is loaded.
LineEditor* EditorForm::focusedLine() {
  if (focus_ == 0) return &answer_;
  if (focus_ <= questions_.size()) return &questions_[focus_ - 1];
  return nullptr;
}

void EditorForm::addQuestionLine() {
  // Field f is questions_[f - 1], so index f is the place right after it. With two questions and
  // focus 1 the line goes to index 1 and becomes field 2; from the answer or the toggle it goes to
  // the end.
  const std::size_t at = (focus_ >= 1 && focus_ <= questions_.size()) ? focus_ : questions_.size();
  questions_.insert(questions_.begin() + static_cast<std::ptrdiff_t>(at), line());
  focus_ = at + 1;
}

bool EditorForm::removeEmptyQuestionLine() {
  if (focus_ < 1 || focus_ > questions_.size() || questions_.size() < 2) return false;
  if (!questions_[focus_ - 1].text().empty()) return false;
  questions_.erase(questions_.begin() + static_cast<std::ptrdiff_t>(focus_ - 1));
  // Removing the first question moves the focus to field 0, the answer.
  --focus_;
  return true;
}

// Windows-1251 assigns no character to 0x98, so finding that byte cannot be confused with ordinary
// text.
bool EditorForm::holdsUnmappable() const {
  if (answer_.text().find(kUnmappableInField) != std::string::npos) return true;
  return std::any_of(questions_.begin(), questions_.end(), [](const LineEditor& question) {
    return question.text().find(kUnmappableInField) != std::string::npos;
  });
}

int formFieldRow(std::size_t field, std::size_t questionCount) {
  // 0 the answer's label, 1 its line, 2 the questions' label, then the
  // questions, a blank row and the toggle.
  if (field == 0) return 1;
  if (field <= questionCount) return 2 + static_cast<int>(field);
  // With 3 questions they stand on rows 3 to 5, row 6 is blank and the toggle is on 7, which makes
  // formRows() 8.
  return 4 + static_cast<int>(questionCount);
}

int formRows(std::size_t questionCount) {
  return formFieldRow(questionCount + 1, questionCount) + 1;
}

int formFirstRow(int first, std::size_t focus, std::size_t questionCount, int rows) {
  const int total = formRows(questionCount);
  if (rows <= 0 || total <= rows) return 0;
  first = std::clamp(first, 0, total - rows);
  const int row = formFieldRow(focus, questionCount);
  // The first question and the answer bring their label into view too.
  const int top = (focus == 0 || focus == 1) ? row - 1 : row;
  if (top < first) return top;
  if (row >= first + rows) return row - rows + 1;
  return first;
}

WhySplit splitWhy(int bodyRows, std::size_t recordCount) {
  WhySplit split;
  if (recordCount == 0 || bodyRows < 3) {
    split.lineRows = std::max(bodyRows, 0);
    return split;
  }
  // A blank row and the heading above the records.
  const int wanted = static_cast<int>(recordCount) + 2;
  // In 20 body rows 3 records take 5 rows and leave 15 for the lines; 30 records would want 32 and
  // get 10.
  split.recordRows = std::min(wanted, std::max(bodyRows / 2, 3));
  split.lineRows = bodyRows - split.recordRows;
  return split;
}

std::vector<std::string> whyScreenLines(const std::vector<std::string>& lines, int columns) {
  std::vector<std::string> shown;
  const auto width = static_cast<std::size_t>(std::max(columns - 1, 2));
  for (const std::string& line : lines) {
    // The indent is capped at half the width so that deeply indented text keeps room to wrap. An
    // empty line finds no character, gets the cap as its indent and is kept as an empty row.
    const std::size_t indent = std::min(line.find_first_not_of(' '), width / 2);
    if (indent >= line.size()) {
      shown.emplace_back();
      continue;
    }
    const std::string blanks(indent, ' ');
    for (std::string& part : wrapPaneText(std::string_view(line).substr(indent), width - indent)) {
      shown.push_back(blanks + part);
    }
  }
  return shown;
}

// The words are converted and the list built on the first call; later calls return the same
// object, so callers may keep the reference.
const std::vector<KeyHint>& editorListHints() {
  static const std::wstring close = wide(editor_text::kClose);
  static const std::wstring remove = wide(editor_text::kDelete);
  static const std::wstring add = wide(editor_text::kAdd);
  static const std::wstring undo = wide(editor_text::kUndo);
  static const std::vector<KeyHint> hints = {
      {L"Esc", close}, {L"Enter", L"Править"}, {L"F8", remove}, {L"F7", add}, {L"F6", undo},
  };
  return hints;
}

const std::vector<KeyHint>& editorFormHints() {
  static const std::wstring save = wide(editor_text::kSave);
  static const std::wstring close = wide(editor_text::kClose);
  static const std::wstring remove = wide(editor_text::kDelete);
  static const std::vector<KeyHint> hints = {
      {L"F2", save},   {L"Esc", close}, {L"Tab", L"Поле"}, {L"Enter", L"Новый вопрос"},
      {L"F8", remove},
  };
  return hints;
}

const std::vector<KeyHint>& confirmHints() {
  static const std::wstring remove = wide(editor_text::kDelete);
  static const std::vector<KeyHint> hints = {
      {L"Enter", remove},
      {L"Esc", L"Не удалять"},
  };
  return hints;
}

// Only the Cyrillic letters are shown, though the controller's reply table takes y and n as well.
const std::vector<KeyHint>& unsavedHints() {
  static const std::vector<KeyHint> hints = {
      {L"Enter/д", L"Да"},
      {L"н", L"Нет"},
      {L"Esc", L"Отмена"},
  };
  return hints;
}

// Esc and н share one hint because the controller treats any key other than yes or Enter as
// declining.
const std::vector<KeyHint>& joinHints() {
  static const std::vector<KeyHint> hints = {
      {L"Enter/д", L"Да"},
      {L"Esc/н", L"Нет"},
  };
  return hints;
}

// Enter is left out on purpose: here it returns to the typing, unlike in the other questions,
// where it agrees.
const std::vector<KeyHint>& conflictHints() {
  static const std::vector<KeyHint> hints = {
      {L"д", L"Да"},
      {L"н", L"Нет"},
      {L"Esc", L"Отмена"},
  };
  return hints;
}

const std::vector<KeyHint>& whyHints() {
  static const std::wstring close = wide(editor_text::kClose);
  static const std::wstring open = wide(editor_text::kOpenInEditor);
  static const std::vector<KeyHint> hints = {
      {L"Esc", close},
      {L"Enter", open},
      {L"↑↓", L"Запись"},
      {L"PgUp/PgDn", L"Прокрутка"},
  };
  return hints;
}

}  // namespace zorvan::tui
