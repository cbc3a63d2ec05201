/*
 * Paints four full screens into a CellGrid: the conversation, the record editor, the "why" view
 * and the teaching view. Each screen function clears the grid, derives a layout from the grid's
 * size, falls back to a short notice if there is none, and otherwise paints in layers, so a box
 * drawn later covers what lies under it. Strings in cp1251 pass through screenText, which yields
 * one wide character per byte, so byte counts serve as column counts throughout. The row-count and
 * scroll helpers compute the same layouts without drawing; their results match the picture only if
 * they get the same size and message as the draw.
 */
#include "app/tui/screen.h"

#include <algorithm>
#include <vector>

#include "app/tui/layout.h"
#include "app/tui/pane_text.h"
#include "dialogue/menu.h"
#include "dialogue/teaching_hint.h"
#include "text/cp1251.h"

namespace zorvan::tui {
namespace {

// UTF-8 (the position mark) to the screen's wide characters.
std::wstring wideFromUtf8(std::string_view utf8) {
  std::wstring text;
  // decodeUtf8 moves i past the bytes it reads, which is what ends the loop.
  std::size_t i = 0;
  while (i < utf8.size()) text.push_back(static_cast<wchar_t>(decodeUtf8(utf8, i)));
  return text;
}

// Its length also decides where the input field starts: drawScreen places the field right after
// it.
constexpr std::wstring_view kInputMark = L"> ";
constexpr wchar_t kSubmenuArrow = L'►';
constexpr wchar_t kCheckMark = L'√';
constexpr wchar_t kMoreAbove = L'▲';
constexpr wchar_t kMoreBelow = L'▼';

// Writes text at row, column, cut at maxColumns and at the screen's edge.
void putText(CellGrid& grid, int row, int column, std::wstring_view text, int maxColumns,
             CellStyle style) {
  grid.put(row, column, text, maxColumns, style);
}

void putBlank(CellGrid& grid, int row, int column, int width, CellStyle style) {
  // Besides having nothing to draw, a negative width would turn into a huge string length in the
  // cast below.
  if (width <= 0) return;
  putText(grid, row, column, std::wstring(static_cast<std::size_t>(width), L' '), width, style);
}

void drawFrame(CellGrid& grid, int top, int left, int height, int width, CellStyle style) {
  // Height and width count the border itself, so the inside is two less each way. Below 2 the
  // opposite borders would fall on the same cells.
  if (height < 2 || width < 2) return;
  const int bottom = top + height - 1;
  const int right = left + width - 1;
  // The lines run between the corners, which are put separately: with left 2 and width 10 the line
  // covers columns 3 to 10 and the corners take 2 and 11.
  grid.horizontalLine(top, left + 1, kFrameHorizontal, width - 2, style);
  grid.horizontalLine(bottom, left + 1, kFrameHorizontal, width - 2, style);
  grid.verticalLine(top + 1, left, kFrameVertical, height - 2, style);
  grid.verticalLine(top + 1, right, kFrameVertical, height - 2, style);
  grid.putCharacter(top, left, kFrameUpperLeft, style);
  grid.putCharacter(top, right, kFrameUpperRight, style);
  grid.putCharacter(bottom, left, kFrameLowerLeft, style);
  // The lower right corner of the screen cannot be written without
  // scrolling on some terminals.
  if (bottom != grid.rows() - 1 || right != grid.columns() - 1) {
    grid.putCharacter(bottom, right, kFrameLowerRight, style);
  }
}

// A title in the middle of a frame's top border: " text ".
void drawFrameTitle(CellGrid& grid, int top, int left, int width, std::wstring_view title,
                    CellStyle style) {
  std::wstring shown = L" ";
  shown += title;
  shown += L" ";
  // Four columns are held back so that a corner and one cell of border line stay visible at either
  // end. In a frame 20 wide, a 5-letter title becomes 7 with its blanks and starts at left + 6; a
  // long one is cut to 16 and starts at left + 2.
  const int room = width - 4;
  if (room <= 0) return;
  if (static_cast<int>(shown.size()) > room) shown.resize(static_cast<std::size_t>(room));
  const int column = left + (width - static_cast<int>(shown.size())) / 2;
  putText(grid, top, column, shown, room, style);
}

// Hints from column on along row, up to room: keys in reverse video, what
// they do beside them, kHintGap between one hint and the next.
void putKeyHints(CellGrid& grid, int row, int column, const std::vector<KeyHint>& hints, int room,
                 CellStyle normal) {
  for (const KeyHint& hint : hints) {
    // At column 0 nothing stands before the first hint, so it gets no gap. When drawHints has put
    // the teaching text first, column is already past it and the gap separates the two.
    if (column > 0) column += kHintGap;
    // room is the column where the row must stop, counted from the left edge, not a width. What is
    // left for a piece of text is therefore room - column.
    putText(grid, row, column, hint.keys, room - column, normal.withReverse());
    column += static_cast<int>(hint.keys.size());
    // The blank belongs to the action, in the normal style, so the reversed block ends with the
    // key itself.
    std::wstring action = L" ";
    action += hint.action;
    putText(grid, row, column, action, room - column, normal);
    column += static_cast<int>(action.size());
  }
}

// The keys that matter now, along the bottom line: keys in reverse video,
// what they do beside them. What Enter does with the next phrase (teaching)
// comes first, in bold, and the keys that fit after it.
void drawHints(CellGrid& grid, const ScreenLayout& layout, HintSet set, std::string_view teaching,
               CellStyle normal) {
  putBlank(grid, layout.hintRow, 0, layout.columns, normal);
  // The last column stays free: writing there may scroll some terminals.
  const int room = layout.columns - 1;
  int column = 0;
  std::vector<KeyHint> shown = fittingHints(keyHints(set), room);
  if (!teaching.empty()) {
    putText(grid, layout.hintRow, 0, screenText(teaching), room, normal.withBold());
    // The teaching text is cp1251, so its byte count equals the columns screenText produced for
    // it. This would not hold for UTF-8.
    column = static_cast<int>(teaching.size());
    // The hints chosen above assumed the whole row, so they are chosen again for what remains
    // after the teaching text and one gap.
    shown = fittingHints(keyHints(set), room - column - kHintGap);
    // No key is cut here: the teaching text says what matters.
    if (!shown.empty() && column + kHintGap + hintColumns(shown.front()) > room) shown.clear();
  }
  putKeyHints(grid, layout.hintRow, column, shown, room, normal);
}

void drawMenuBar(CellGrid& grid, const ScreenLayout& layout, const MenuNavigator& menu,
                 CellStyle normal) {
  const std::vector<MenuItem>& bar = menuBar();
  const std::vector<BarSlot> slots = menuBarSlots(bar);
  putBlank(grid, layout.menuRow, 0, layout.columns, normal);
  for (std::size_t i = 0; i < bar.size(); ++i) {
    // Entries without text are skipped but still counted, which keeps i in step with both slots
    // and menu.barIndex().
    if (bar[i].text.empty()) continue;
    const bool lit = menu.isOpen() && menu.barIndex() == i;
    std::wstring text = L" " + screenText(bar[i].text) + L" ";
    putText(grid, layout.menuRow, slots[i].column, text, slots[i].width,
            lit ? normal.withReverse() : normal);
  }
}

void drawDropDowns(CellGrid& grid, const ScreenLayout& layout, const MenuNavigator& menu,
                   const ChatState* state, CellStyle normal) {
  const std::vector<MenuBox> boxes = dropDownBoxes(menu, menuBar(), layout.hintRow, layout.columns);
  const std::vector<std::size_t>& levels = menu.openLevels();
  // One depth indexes the box, its selected item in levels and its items. Going from the outermost
  // level inwards lets a submenu cover its parent where they overlap.
  for (std::size_t depth = 0; depth < boxes.size(); ++depth) {
    const MenuBox& box = boxes[depth];
    const std::vector<MenuItem>& items = menu.levelItems(depth);
    drawFrame(grid, box.top, box.left, box.height, box.width, normal);
    const int inner = box.width - 2;
    const std::size_t end =
        std::min(items.size(), box.firstItem + static_cast<std::size_t>(box.itemRows()));
    // Arrows on the frame say that more items scroll into view.
    if (box.moreAbove() && box.width > 4)
      putText(grid, box.top, box.left + box.width - 3, std::wstring(1, kMoreAbove), 1, normal);
    if (box.moreBelow(items.size()) && box.width > 4)
      putText(grid, box.top + box.height - 1, box.left + box.width - 3, std::wstring(1, kMoreBelow),
              1, normal);
    for (std::size_t i = box.firstItem; i < end; ++i) {
      const bool lit = levels[depth] == i;
      std::wstring text = L" " + screenText(items[i].text);
      // The line is filled to the full inside width, so reverse video on the selected item reaches
      // from border to border and not just under its text.
      std::wstring line(static_cast<std::size_t>(std::max(inner, 0)), L' ');
      line.replace(0, std::min(text.size(), line.size()), text.substr(0, line.size()));
      // The arrow takes the last cell but one, leaving a blank before the border: with inner 20 it
      // goes to index 18.
      if (!items[i].items.empty() && inner >= 2) line[line.size() - 2] = kSubmenuArrow;
      // The item's key at the right, a blank from the frame.
      const std::string_view shortcut = menuShortcut(items[i].command);
      // The strict comparison keeps the key off the item's text and still leaves the last cell
      // blank. For a line of 20, text of 12 and key of 7, 20 > 19 holds: the key fills indexes 12
      // to 18 and 19 stays blank. With a key of 8 it is left out.
      if (!shortcut.empty() && line.size() > shortcut.size() + text.size()) {
        const std::wstring key = screenText(shortcut);
        line.replace(line.size() - 1 - key.size(), key.size(), key);
      }
      // A checked item's mark stands in the blank before its text.
      if (items[i].checkable && state != nullptr && menuItemChecked(*state, items[i].command) &&
          !line.empty())
        line[0] = kCheckMark;
      // i counts from the start of the whole list, so the scroll offset box.firstItem is taken off
      // to get the row inside the box.
      putText(grid, box.top + 1 + static_cast<int>(i - box.firstItem), box.left + 1, line, inner,
              lit ? normal.withReverse() : normal);
    }
  }
}

void drawPane(CellGrid& grid, const ScreenLayout& layout, const ScreenView& view,
              CellStyle normal) {
  drawFrame(grid, layout.paneTop, 0, layout.paneBottom - layout.paneTop + 1, layout.columns,
            normal);
  drawFrameTitle(grid, layout.paneTop, 0, layout.columns, screenText(view.caption), normal);
  const int width = layout.paneInnerColumns();
  // Without a conversation the pane is still framed and titled, just empty.
  if (view.conversation == nullptr) return;
  // The lines go one per row from below the top border and are not cut at the lower one here, so
  // the conversation has to hand over no more than the pane can hold.
  const std::vector<PaneLine> lines = view.conversation->lines();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // A continuation hangs under the text after its speaker's label.
    const int indent = static_cast<int>(lines[i].hangUnder.size());
    // The 1 steps over the left border. The indent moves the start to the right and is taken off
    // the width too, so a continuation still ends before the right border.
    putText(grid, layout.paneTop + 1 + static_cast<int>(i), 1 + indent, screenText(lines[i].text),
            width - indent, normal);
  }
  if (const std::string mark = view.conversation->positionMark(); !mark.empty()) {
    // How far back the view is, on the pane's lower border.
    const std::wstring shown = L" " + wideFromUtf8(mark) + L" ";
    // The mark ends one cell short of the corner: with 80 columns and 10 characters it covers
    // columns 68 to 77, and the corner is at 79. If it would reach the left corner it is left out.
    const int markColumn = layout.columns - 2 - static_cast<int>(shown.size());
    if (markColumn > 1) putText(grid, layout.paneBottom, markColumn, shown, width, normal);
  }
}

void drawStatus(CellGrid& grid, const ScreenLayout& layout, std::string_view status,
                CellStyle normal) {
  std::wstring text = screenText(status);
  const int width = layout.columns;
  if (static_cast<int>(text.size()) > width) {
    // One column is given up for the ellipsis, so a cut status is exactly as wide as the screen
    // and the centring below gives column 0.
    text.resize(static_cast<std::size_t>(width - 1));
    text += L'…';
  }
  const int column = (width - static_cast<int>(text.size())) / 2;
  putText(grid, layout.statusRow, column, text, width - column, normal);
}

// Draws an editor's visible part in a field; returns the cursor's column.
int drawField(CellGrid& grid, int row, int column, int width, LineEditor* editor,
              CellStyle normal) {
  // The editor chooses the first character to show for this width, and the same offset then places
  // the cursor. With column 2, first 10 and the cursor at 25, the text starts at its 10th index
  // and the cursor lands in column 17.
  const std::size_t first = editor->scrollFor(static_cast<std::size_t>(width));
  const std::string shown = editor->text().substr(first, static_cast<std::size_t>(width));
  putText(grid, row, column, screenText(shown), width, normal);
  return column + static_cast<int>(editor->cursor() - first);
}

// The path question: a framed box across the lower part of the pane.
void drawPrompt(CellGrid& grid, const ScreenLayout& layout, const PromptView& prompt,
                CellStyle normal, int* cursorRow, int* cursorColumn) {
  // From the top: the border with the title, the answer field, an empty row, the hint and the
  // lower border. The row offsets 1 and 3 used below depend on this height.
  const int height = 5;
  // The box ends one row above the pane's lower border, so that border and the position mark on it
  // stay visible. The maximum keeps the box from climbing above the pane.
  const int top = std::max(layout.paneTop, layout.paneBottom - height);
  const int left = 2;
  const int width = layout.columns - 4;
  // The inside is wiped first because drawFrame touches just the border, and the conversation
  // would show through.
  for (int row = top; row < top + height; ++row) putBlank(grid, row, left, width, normal);
  drawFrame(grid, top, left, height, width, normal);
  drawFrameTitle(grid, top, left, width, screenText(prompt.title), normal);
  putText(grid, top + 3, left + 2, screenText(prompt.hint), width - 4, normal);
  const int fieldWidth = width - 4;
  // The underlined blanks come before the text so that the whole field is visible even when the
  // answer is short or empty.
  putBlank(grid, top + 1, left + 2, fieldWidth, normal.withUnderline());
  *cursorRow = top + 1;
  *cursorColumn =
      drawField(grid, top + 1, left + 2, fieldWidth, prompt.answer, normal.withUnderline());
}

// A message framed over the lower part of the pane, wrapped to its width.
void drawNotice(CellGrid& grid, const ScreenLayout& layout, std::string_view notice,
                CellStyle normal) {
  const int left = 2;
  const int width = layout.columns - 4;
  // Two rows go to the box's own border. At least one line is allowed, however low the pane is.
  const int maxLines = std::max(1, layout.paneInnerRows() - 2);
  std::vector<std::string> lines = wrapPaneText(notice, static_cast<std::size_t>(width - 4));
  // Lines beyond the limit are dropped from the end with no sign that there were more.
  if (static_cast<int>(lines.size()) > maxLines) lines.resize(static_cast<std::size_t>(maxLines));
  const int height = static_cast<int>(lines.size()) + 2;
  const int top = std::max(layout.paneTop, layout.paneBottom - height);
  for (int row = top; row < top + height; ++row) putBlank(grid, row, left, width, normal);
  drawFrame(grid, top, left, height, width, normal);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    putText(grid, top + 1 + static_cast<int>(i), left + 2, screenText(lines[i]), width - 4, normal);
  }
}

// The notice of a terminal smaller than the layout, instead of everything.
void drawTooSmall(CellGrid& grid, CellStyle normal) {
  // The callers return right after this notice, so the cursor has to be hidden here.
  grid.setCursorVisible(false);
  const std::vector<std::wstring> lines = tooSmallNotice(grid.rows(), grid.columns());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    putText(grid, static_cast<int>(i), 0, lines[i], grid.columns(), normal);
  }
}

// A view's own keys along its bottom row, as the conversation shows them.
void drawViewHints(CellGrid& grid, const ViewLayout& layout, const std::vector<KeyHint>& hints,
                   CellStyle normal) {
  putBlank(grid, layout.hintRow, 0, layout.columns, normal);
  // The last column is left free for the same reason as in drawHints.
  const int room = layout.columns - 1;
  putKeyHints(grid, layout.hintRow, 0, fittingHints(hints, room), room, normal);
}

// The message rows: the text wrapped to the width, in bold.
void drawMessage(CellGrid& grid, const ViewLayout& layout, std::string_view message,
                 CellStyle normal) {
  const std::vector<std::string> lines = messageLines(message, layout.columns);
  // The loop runs over the rows the layout reserved, not over the lines, so rows without text are
  // blanked too and an empty message clears the area.
  for (int i = 0; i < layout.messageRows; ++i) {
    putBlank(grid, layout.messageRow + i, 0, layout.columns, normal);
    if (static_cast<std::size_t>(i) >= lines.size()) continue;
    putText(grid, layout.messageRow + i, 0, screenText(lines[static_cast<std::size_t>(i)]),
            layout.columns - 1, normal.withBold());
  }
}

// The layout of a view whose message rows hold this message.
std::optional<ViewLayout> layoutWithMessage(std::string_view message, int rows, int columns) {
  // The message is wrapped to the same width as in drawMessage, so the layout can reserve a row
  // per line. A longer message therefore leaves fewer rows for the body.
  return layoutView(rows, columns, static_cast<int>(messageLines(message, columns).size()));
}

// A question framed over the lower part of the body, wrapped to its width.
void drawQuestionBox(CellGrid& grid, const ViewLayout& layout, std::string_view question,
                     CellStyle normal) {
  const int left = 1;
  const int width = layout.columns - 2;
  const int maxLines = std::max(1, layout.bodyRows() - 2);
  std::vector<std::string> lines = wrapPaneText(question, static_cast<std::size_t>(width - 4));
  if (static_cast<int>(lines.size()) > maxLines) lines.resize(static_cast<std::size_t>(maxLines));
  const int height = static_cast<int>(lines.size()) + 2;
  // The box's lower border sits on the last body row: with a body ending at row 20 and three lines
  // of text, height is 5 and top is 16. When the body has two rows, even a one-line question needs
  // three, which is why the box may reach one row above the body.
  const int top = std::max(layout.bodyTop - 1, layout.bodyBottom - height + 1);
  for (int row = top; row < top + height; ++row) putBlank(grid, row, left, width, normal);
  drawFrame(grid, top, left, height, width, normal);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    putText(grid, top + 1 + static_cast<int>(i), left + 2, screenText(lines[i]), width - 4, normal);
  }
}

// The search row: the label, the line to type in and the count at the right
// ("12 из 556"). Returns the cursor's column.
int drawSearchRow(CellGrid& grid, const ViewLayout& layout, const EditorScreenView& view,
                  CellStyle normal) {
  putBlank(grid, layout.topRow, 0, layout.columns, normal);
  int column = 0;
  // The editor's name leads the row where there is room for it.
  if (layout.columns >= 60) {
    const std::wstring title = screenText(editor_text::kTitle) + L"  ";
    putText(grid, layout.topRow, 0, title, layout.columns, normal.withBold());
    column = static_cast<int>(title.size());
  }
  const std::wstring label = screenText(editor_text::kSearch) + L" ";
  putText(grid, layout.topRow, column, label, layout.columns - column, normal);
  column += static_cast<int>(label.size());
  const std::wstring count = L" " + screenText(view.session->countText());
  // The count is set against the right edge with one free column after it. " 12 из 556" has 10
  // characters, so on 80 columns it fills 69 to 78.
  const int countColumn = layout.columns - 1 - static_cast<int>(count.size());
  putText(grid, layout.topRow, countColumn, count, static_cast<int>(count.size()), normal);
  // The extra 1 leaves a gap before the count. With the label ending before column 20 and the
  // count at 69, the field is 48 wide and covers 20 to 67. It keeps at least one column on a
  // narrow screen.
  const int width = std::max(countColumn - column - 1, 1);
  putBlank(grid, layout.topRow, column, width, normal.withUnderline());
  return drawField(grid, layout.topRow, column, width, view.search, normal.withUnderline());
}

void drawRecordList(CellGrid& grid, const ViewLayout& layout, const EditorScreenView& view,
                    CellStyle normal) {
  const EditorSession& session = *view.session;
  const ListColumns columns = listColumns(layout.columns);
  putText(grid, layout.headerRow, 0,
          listRow(screenText(editor_text::kSetColumn), screenText(editor_text::kAnswerColumn),
                  screenText(editor_text::kQuestionsColumn), columns),
          layout.columns, normal.withBold());
  // shown lists record numbers that pass the current search. A position in this list is what
  // scrolling and selection use; the record number found there is what the cell texts are asked
  // for.
  const std::vector<std::size_t>& shown = session.shown();
  const auto rows = static_cast<std::size_t>(layout.bodyRows());
  const std::size_t selected = session.selectedShownIndex();
  // The second condition ends the loop at the end of the list, and also draws no rows if listFirst
  // is beyond it.
  for (std::size_t i = 0; i < rows && view.listFirst + i < shown.size(); ++i) {
    const std::size_t at = view.listFirst + i;
    const std::size_t record = shown[at];
    // The comparison is by position in the shown list, since selectedShownIndex is not a record
    // number.
    const CellStyle style = at == selected ? normal.withReverse() : normal;
    putText(grid, layout.bodyTop + static_cast<int>(i), 0,
            listRow(screenText(session.setCell(record)), screenText(session.listAnswerCell(record)),
                    screenText(session.questionsCell(record)), columns),
            layout.columns, style);
  }
}

// The form of one record; returns where the cursor goes (none on the toggle).
std::optional<std::pair<int, int>> drawForm(CellGrid& grid, const ViewLayout& layout,
                                            const EditorScreenView& view, CellStyle normal) {
  EditorForm& form = *view.form;
  const std::size_t count = form.questions().size();
  // The form starts right under the title and so also uses the header row that the list needs.
  // keptInView must count the same rows, or the focused field could scroll out of sight.
  const int top = layout.topRow + 1;
  const int rows = layout.bodyBottom - top + 1;
  const int first = view.formFirst;
  const int fieldColumn = 2;
  const int fieldWidth = layout.columns - fieldColumn - 2;
  const CellStyle underline = normal.withUnderline();
  std::optional<std::pair<int, int>> cursor;
  // Each form row at its place on screen, if it is shown.
  const auto screenRow = [&](int formRow) -> std::optional<int> {
    // Form rows are numbered from 0 at the answer's label, whatever the scrolling. With first 3
    // and rows 10, form rows 3 to 12 are visible and row 5 appears at top + 2.
    if (formRow < first || formRow >= first + rows) return std::nullopt;
    return top + formRow - first;
  };
  // Fields are numbered as form.focus() counts them: 0 is the answer, 1 to count are the questions
  // and count + 1 is the toggle. The cursor is set just for a focused line that is on screen; the
  // toggle does not pass through here, so it leaves the result empty.
  const auto drawLine = [&](std::size_t field, LineEditor* line) {
    const std::optional<int> row = screenRow(formFieldRow(field, count));
    if (!row) return;
    putBlank(grid, *row, fieldColumn, fieldWidth, underline);
    const int column = drawField(grid, *row, fieldColumn, fieldWidth, line, underline);
    if (form.focus() == field) cursor = {*row, column};
  };
  if (const auto row = screenRow(0)) {
    putText(grid, *row, 0, screenText(editor_text::kAnswer), layout.columns, normal);
  }
  drawLine(0, &form.answer());
  if (const auto row = screenRow(2)) {
    putText(grid, *row, 0, screenText(editor_text::kQuestions), layout.columns, normal);
  }
  for (std::size_t i = 0; i < count; ++i) drawLine(i + 1, &form.questions()[i]);
  if (const auto row = screenRow(formFieldRow(count + 1, count))) {
    const std::wstring toggle =
        std::wstring(form.directive() ? L"[x] " : L"[ ] ") + screenText(editor_text::kDirective);
    putText(grid, *row, 0, toggle, layout.columns,
            form.toggleFocused() ? normal.withReverse() : normal);
  }
  return cursor;
}

}  // namespace

// Produces exactly one wide character per byte, whatever the byte is. Callers compute columns from
// the byte length of the source, as drawHints and drawPane do, so dropping or expanding a
// character here would shift what follows it.
std::wstring screenText(std::string_view cp1251) {
  std::wstring text;
  text.reserve(cp1251.size());
  for (char byte : cp1251) {
    const auto value = static_cast<unsigned char>(byte);
    if (value == 0x98) {
      text.push_back(L'?');
      continue;
    }
    const char32_t cp = cp1251ToCodePoint(value);
    // Control characters become a blank so they cannot move the terminal's cursor or break the
    // column count: a tab turns into one blank. The no-break space, 0xA0, lies just outside the
    // range and is kept.
    const bool control = cp < 0x20 || (cp >= 0x7F && cp < 0xA0);
    text.push_back(control ? L' ' : static_cast<wchar_t>(cp));
  }
  return text;
}

// view.menu and view.input are used without a null check and must be set; conversation, teaching
// and prompt may be null.
void drawScreen(CellGrid& grid, const ScreenView& view) {
  const CellStyle normal = view.normal;
  grid.clear();
  const std::optional<ScreenLayout> layout = layoutScreen(grid.rows(), grid.columns());
  if (!layout) {
    drawTooSmall(grid, normal);
    return;
  }
  drawMenuBar(grid, *layout, *view.menu, normal);
  drawPane(grid, *layout, view, normal);
  drawStatus(grid, *layout, view.status, normal);
  HintSet hints = view.hints;
  // A scrolled-back conversation replaces just its own hint set. Other sets, chosen by the caller,
  // stay as they are.
  if (hints == HintSet::conversation && view.conversation != nullptr &&
      view.conversation->scrolled()) {
    hints = HintSet::scrolled;
  }
  std::string teaching;
  // This tests the set after the change above, so no teaching text appears while the view is
  // scrolled back. Its limit of columns - 1 is the same room that drawHints has.
  if (hints == HintSet::conversation && view.teaching != nullptr) {
    teaching = teachingHint(*view.teaching, static_cast<std::size_t>(layout->columns - 1));
  }
  drawHints(grid, *layout, hints, teaching, normal);

  const int markWidth = static_cast<int>(kInputMark.size());
  putText(grid, layout->inputRow, 0, kInputMark, markWidth, normal);
  int cursorRow = layout->inputRow;
  // The field gives up one column at the right edge: on 80 columns it starts at 2 and is 77 wide.
  int cursorColumn = drawField(grid, layout->inputRow, markWidth, layout->columns - markWidth - 1,
                               view.input, normal);

  // The order here is the stacking order: the prompt over the pane, a notice over the prompt, open
  // menus on top. The prompt also moves the cursor from the input line to its own answer field.
  if (view.prompt != nullptr)
    drawPrompt(grid, *layout, *view.prompt, normal, &cursorRow, &cursorColumn);
  if (!view.notice.empty()) drawNotice(grid, *layout, view.notice, normal);
  if (view.menu->isOpen()) drawDropDowns(grid, *layout, *view.menu, view.state, normal);

  // With a menu open the selected item is marked by reverse video, and a cursor blinking in the
  // input line would point to the wrong place.
  grid.setCursorVisible(!view.menu->isOpen());
  grid.moveCursor(cursorRow, cursorColumn);
}

// Asks the same question as drawScreen, so false means that drawScreen would show the size notice.
bool screenFits(int rows, int columns) { return layoutScreen(rows, columns).has_value(); }

}  // namespace zorvan::tui

namespace zorvan::tui {

// view.form decides the mode: if set, the form is drawn and session and search are not touched; if
// null, both must be set for the list.
void drawEditorScreen(CellGrid& grid, const EditorScreenView& view) {
  const CellStyle normal = view.normal;
  grid.clear();
  const std::optional<ViewLayout> layout =
      layoutWithMessage(view.message, grid.rows(), grid.columns());
  if (!layout) {
    drawTooSmall(grid, normal);
    return;
  }
  std::optional<std::pair<int, int>> cursor;
  if (view.form != nullptr) {
    putBlank(grid, layout->topRow, 0, layout->columns, normal);
    const std::string_view title = view.adding ? editor_text::kAdd : editor_text::kTitle;
    putText(grid, layout->topRow, 0, screenText(title), layout->columns, normal.withBold());
    cursor = drawForm(grid, *layout, view, normal);
  } else {
    const int column = drawSearchRow(grid, *layout, view, normal);
    cursor = std::pair{layout->topRow, column};
    drawRecordList(grid, *layout, view, normal);
  }
  drawMessage(grid, *layout, view.message, normal);
  // The question is drawn after the body it covers, and its own keys replace those of the form or
  // list.
  if (!view.confirm.empty()) {
    drawQuestionBox(grid, *layout, view.confirm, normal);
    // If several flags are set, the first in this order wins: conflict, unsaved, join. With none
    // set the plain confirmation keys are shown.
    drawViewHints(grid, *layout,
                  view.confirmConflict  ? conflictHints()
                  : view.confirmUnsaved ? unsavedHints()
                  : view.confirmJoin    ? joinHints()
                                        : confirmHints(),
                  normal);
    // A question takes no typed text, so the position found above is dropped and the cursor gets
    // hidden below.
    cursor.reset();
  } else {
    drawViewHints(grid, *layout, view.form != nullptr ? editorFormHints() : editorListHints(),
                  normal);
  }
  grid.setCursorVisible(cursor.has_value());
  if (cursor) grid.moveCursor(cursor->first, cursor->second);
}

// Gives the number of rows that explanation lines get, or 0 when the screen is too small.
std::size_t whyLineRows(const WhyView& why, int rows, int columns) {
  const std::optional<ViewLayout> layout = layoutView(rows, columns);
  if (!layout) return 0;
  // This equals bodyBottom - top + 1 in drawWhyScreen, where top is topRow + 1. With topRow 0 and
  // bodyBottom 20, both give 20. The two must change together.
  const int body = layout->bodyBottom - layout->topRow;
  return static_cast<std::size_t>(splitWhy(body, why.records.size()).lineRows);
}

std::size_t whyLineCount(const WhyView& why, int rows, int columns) {
  const std::optional<ViewLayout> layout = layoutView(rows, columns);
  // Counts lines as laid out for this width, not the entries of why.lines, so the result can
  // change when the terminal is resized.
  return layout ? whyScreenLines(why.lines, layout->columns).size() : 0;
}

EditorScroll keptInView(const EditorScreenView& view, int rows, int columns) {
  // Starts from the current offsets and changes just the one for the mode in use. If the screen is
  // too small both come back unchanged, so the place is not lost while the terminal is shrunk.
  EditorScroll scroll{view.listFirst, view.formFirst};
  const std::optional<ViewLayout> layout = layoutWithMessage(view.message, rows, columns);
  if (!layout) return scroll;
  if (view.form != nullptr) {
    // The form's rows run from below its title to the body's end.
    const int formRows = layout->bodyBottom - layout->topRow;
    scroll.formFirst =
        formFirstRow(view.formFirst, view.form->focus(), view.form->questions().size(), formRows);
  } else {
    const EditorSession& session = *view.session;
    scroll.listFirst =
        keepInView(view.listFirst, session.selectedShownIndex(), session.shown().size(),
                   static_cast<std::size_t>(layout->bodyRows()));
  }
  return scroll;
}

// Limits a scroll position so that the last page stays full: with 40 lines and 15 rows the result
// is at most 25, and 0 if everything fits. On a screen too small to lay out, the position is
// returned as given.
std::size_t whyFirstLine(const WhyView& why, std::size_t firstLine, int rows, int columns) {
  if (!layoutView(rows, columns)) return firstLine;
  const std::size_t lineRows = whyLineRows(why, rows, columns);
  const std::size_t lines = whyLineCount(why, rows, columns);
  return std::min(firstLine, lines > lineRows ? lines - lineRows : 0);
}

// Needs the message because its wrapped lines take rows from the body. Returns 0 when there is no
// layout, so callers must not divide by it.
std::size_t editorListRows(std::string_view message, int rows, int columns) {
  const std::optional<ViewLayout> layout = layoutWithMessage(message, rows, columns);
  return layout ? static_cast<std::size_t>(layout->bodyRows()) : 0;
}

void drawWhyScreen(CellGrid& grid, const WhyScreenView& view) {
  const CellStyle normal = view.normal;
  grid.clear();
  const std::optional<ViewLayout> layout = layoutView(grid.rows(), grid.columns());
  if (!layout) {
    drawTooSmall(grid, normal);
    return;
  }
  const WhyView& why = *view.why;
  putText(grid, layout->topRow, 0, screenText(editor_text::kWhyTitle), layout->columns,
          normal.withBold());
  const int top = layout->topRow + 1;
  const WhySplit split = splitWhy(layout->bodyBottom - top + 1, why.records.size());
  const std::vector<std::string> lines = whyScreenLines(why.lines, layout->columns);
  const auto lineRows = static_cast<std::size_t>(split.lineRows);
  // The comparison comes first because both numbers are unsigned and the difference would wrap
  // around when the lines fit. view.firstLine is then limited again, so an outdated position still
  // draws a full page.
  const std::size_t furthest = lines.size() > lineRows ? lines.size() - lineRows : 0;
  const std::size_t firstLine = std::min(view.firstLine, furthest);
  for (std::size_t i = 0; i < lineRows && firstLine + i < lines.size(); ++i) {
    putText(grid, top + static_cast<int>(i), 0, screenText(lines[firstLine + i]),
            layout->columns - 1, normal);
  }
  // The mark appears just when there is something to scroll to. With 40 lines, 15 rows and
  // firstLine 5 it reads "6–20 из 40", counting from 1.
  if (furthest > 0) {
    // Where the lines shown are among all of them, at the right of the title.
    const std::wstring mark = std::to_wstring(firstLine + 1) + L"–" +
                              std::to_wstring(std::min(firstLine + lineRows, lines.size())) +
                              L" из " + std::to_wstring(lines.size());
    const int column = layout->columns - 1 - static_cast<int>(mark.size());
    putText(grid, layout->topRow, column, mark, static_cast<int>(mark.size()), normal);
  }
  if (split.recordRows > 0) {
    // One row is left empty between the lines and this heading. That row and the heading are the 2
    // taken off recordRows below, so a share of 5 shows three records; splitWhy has to give either
    // 0 or at least 2.
    const int heading = top + split.lineRows + 1;
    putText(grid, heading, 0, screenText(editor_text::kOpenInEditor) + L":", layout->columns,
            normal.withBold());
    const auto rows = static_cast<std::size_t>(split.recordRows - 2);
    // The record list stores no scroll position. It is worked out from 0 at each draw, so it
    // depends on the selection alone.
    const std::size_t first = keepInView(0, view.selected, why.records.size(), rows);
    for (std::size_t i = 0; i < rows && first + i < why.records.size(); ++i) {
      const std::size_t at = first + i;
      putText(grid, heading + 1 + static_cast<int>(i), 0,
              clippedCell(L" " + screenText(why.records[at].label), layout->columns - 1),
              layout->columns - 1, at == view.selected ? normal.withReverse() : normal);
    }
  }
  drawMessage(grid, *layout, {}, normal);
  // Without records just the first entry of whyHints is offered, so that entry must exist and make
  // sense with nothing to open.
  drawViewHints(grid, *layout,
                why.records.empty() ? std::vector<KeyHint>{whyHints().front()} : whyHints(),
                normal);
  grid.setCursorVisible(false);
}

namespace {

// The phrase's share of a row `inner` columns wide after the mark box; the
// rest holds how many times and when, and the row's mark.
int teachPhraseWidth(int inner) { return inner >= 60 ? inner * 45 / 100 : (inner - 4) * 55 / 100; }

// The lists are built on the first call and live until the program ends, so the returned reference
// stays valid. Enter and F8 do different things on a proposal, hence the separate labels and
// order.
const std::vector<KeyHint>& teachHints(bool proposal) {
  static const std::wstring teach = screenText(teach_view_text::kTeach);
  static const std::wstring accept = screenText(teach_view_text::kAccept);
  static const std::wstring mark = screenText(teach_view_text::kMark);
  static const std::wstring editor = screenText(teach_view_text::kOpenInEditor);
  static const std::wstring dismiss = screenText(teach_view_text::kDismiss);
  static const std::wstring reject = screenText(teach_view_text::kReject);
  static const std::wstring close = screenText(teach_view_text::kClose);
  static const std::vector<KeyHint> phraseHints = {
      {L"Enter", teach}, {L"Пробел", mark}, {L"F4", editor}, {L"F8", dismiss}, {L"Esc", close},
  };
  static const std::vector<KeyHint> proposalHints = {
      {L"Enter", accept}, {L"F8", reject}, {L"F4", editor}, {L"Пробел", mark}, {L"Esc", close},
  };
  return proposal ? proposalHints : phraseHints;
}

}  // namespace

// Picks one message by priority: a status first, then the explanation of an empty list, then the
// warning that the history is not whole. An empty result reserves no text. teachListRows and
// drawTeachScreen both use it, so they agree on the layout.
std::string teachMessage(const TeachView& teach) {
  if (!teach.status().empty()) return teach.status();
  if (teach.rows().empty()) return teach.emptyText();
  if (!teach.historyWhole()) return std::string(edit::teach_text::kHistoryNotWhole);
  return {};
}

std::size_t teachListRows(const TeachView& teach, int rows, int columns) {
  const std::optional<ViewLayout> layout = layoutWithMessage(teachMessage(teach), rows, columns);
  // Unlike editorListRows, this reports at least one row even when the screen does not fit.
  if (!layout) return 1;
  // The last row of the body is the answer line's.
  return static_cast<std::size_t>(std::max(layout->bodyRows() - 1, 1));
}

std::wstring teachRowText(const TeachView& teach, std::size_t row, int columns) {
  // row is not checked here and must be less than teach.rows().size().
  const edit::TeachRow& shown = teach.rows()[row];
  const int inner = columns - 1;
  // On 80 columns inner is 79 and the phrase gets 79 * 45 / 100 = 35. On 50 columns inner is 49,
  // and the narrow rule gives (49 - 4) * 55 / 100 = 24.
  const int phraseWidth = teachPhraseWidth(inner);
  std::wstring text = teach.marked(row) ? L"[x] " : L"[ ] ";
  text += clippedCell(screenText(edit::phraseCell(shown)), phraseWidth) + L" ";
  std::string rest = edit::whenCell(shown);
  const std::string mark = edit::markCell(shown);
  // The separator is added just when something stands before the mark, so a row with an empty
  // first part does not begin with "; ".
  if (!mark.empty()) rest += (rest.empty() ? "" : "; ") + mark;
  // The remaining width is measured from the text built so far, and held at 0 because a negative
  // width has no meaning for a cell.
  text += clippedCell(screenText(rest), std::max(inner - static_cast<int>(text.size()), 0));
  return text;
}

void drawTeachScreen(CellGrid& grid, const TeachScreenView& view) {
  const CellStyle normal = view.normal;
  grid.clear();
  const TeachView& teach = *view.teach;
  const std::string message = teachMessage(teach);
  const std::optional<ViewLayout> layout = layoutWithMessage(message, grid.rows(), grid.columns());
  if (!layout) {
    drawTooSmall(grid, normal);
    return;
  }
  const int inner = layout->columns - 1;
  putBlank(grid, layout->topRow, 0, layout->columns, normal);
  putText(grid, layout->topRow, 0, screenText(edit::teach_text::kTitle), inner, normal.withBold());
  if (!teach.rows().empty()) {
    // Where the selection is among the rows, at the right of the title.
    std::wstring place =
        std::to_wstring(teach.selected() + 1) + L" из " + std::to_wstring(teach.rows().size());
    // Marked rows are counted in front of the position, for example "отмечено 2, 3 из 12" for the
    // third of twelve rows with two marked.
    if (teach.markedCount() > 0) {
      place = L"отмечено " + std::to_wstring(teach.markedCount()) + L", " + place;
    }
    const int column = std::max(inner - static_cast<int>(place.size()), 0);
    putText(grid, layout->topRow, column, place, inner - column, normal);
  }
  const int phraseWidth = teachPhraseWidth(inner);
  // The four blanks and the 4 + phraseWidth + 1 repeat the structure of teachRowText: mark box,
  // phrase, one blank. Changing one without the other puts the headings out of line with the rows.
  putText(grid, layout->headerRow, 0,
          clippedCell(L"    " + screenText(edit::teach_text::kPhraseColumn), 4 + phraseWidth + 1) +
              screenText(edit::teach_text::kTimesColumn) + L" / " +
              screenText(edit::teach_text::kWhenColumn),
          inner, normal.withUnderline());
  // Must stay equal to the result of teachListRows; the row taken off is the one where the answer
  // line is drawn below.
  const std::size_t listRows = static_cast<std::size_t>(std::max(layout->bodyRows() - 1, 1));
  // The list may have become shorter since listFirst was set, so the start is limited to its size.
  const std::size_t first = std::min(view.listFirst, teach.rows().size());
  for (std::size_t i = 0; i < listRows && first + i < teach.rows().size(); ++i) {
    const std::size_t row = first + i;
    // Bold for marked and reverse for selected are combined, so a row that is both shows both.
    CellStyle style = teach.marked(row) ? normal.withBold() : normal;
    if (row == teach.selected()) style = style.withReverse();
    putText(grid, layout->bodyTop + static_cast<int>(i), 0,
            teachRowText(teach, row, layout->columns), inner, style);
  }
  const std::wstring label = screenText(edit::teach_text::kAnswer) + L" ";
  putText(grid, layout->bodyBottom, 0, label, inner, normal.withBold());
  const int fieldColumn = static_cast<int>(label.size());
  const int fieldWidth = std::max(inner - fieldColumn, 1);
  putBlank(grid, layout->bodyBottom, fieldColumn, fieldWidth, normal.withUnderline());
  // The column is kept until the end, since it is used just when no question covers the screen.
  const int cursorColumn = drawField(grid, layout->bodyBottom, fieldColumn, fieldWidth, view.answer,
                                     normal.withUnderline());
  drawMessage(grid, *layout, message, normal);
  // The range check comes first, since an empty list has no selected row to look at. As soon as
  // rows are marked the ordinary phrase keys are shown, even if the selection is on a proposal.
  const bool proposal = teach.selected() < teach.rows().size() &&
                        teach.rows()[teach.selected()].kind == edit::TeachRowKind::proposal &&
                        teach.markedCount() == 0;
  // A pending question ends the drawing here: its own keys take the hint row and the answer line's
  // cursor is hidden.
  if (!view.confirm.empty()) {
    drawQuestionBox(grid, *layout, view.confirm, normal);
    drawViewHints(grid, *layout, unsavedHints(), normal);
    grid.setCursorVisible(false);
    return;
  }
  drawViewHints(grid, *layout, teachHints(proposal), normal);
  grid.moveCursor(layout->bodyBottom, cursorColumn);
  grid.setCursorVisible(true);
}

}  // namespace zorvan::tui
