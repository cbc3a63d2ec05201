// Drawing the whole terminal screen from what the controls hold, into a
// grid of cells the size of the terminal.
#pragma once

#include <string>
#include <string_view>

#include "app/common/conversation_view.h"
#include "app/common/editor_session.h"
#include "app/tui/cell_grid.h"
#include "app/tui/editor_view.h"
#include "app/tui/key_hints.h"
#include "app/tui/line_editor.h"
#include "app/tui/menu_navigator.h"
#include "state/chat_state.h"

namespace zorvan::tui {

// A question asked in a box over the pane, with a line to answer in.
struct PromptView {
  std::string_view title;  // Windows-1251
  std::string_view hint;   // Windows-1251
  LineEditor* answer = nullptr;
};

// What the screen shows; the texts are Windows-1251.
struct ScreenView {
  std::string_view caption;
  // The conversation's lines in view, laid out to the pane's inner size;
  // none: an empty pane.
  const ConversationView* conversation = nullptr;
  std::string_view status;
  LineEditor* input = nullptr;
  const MenuNavigator* menu = nullptr;
  // The dialogue's state, for the check marks of the menu; none: no marks.
  const ChatState* state = nullptr;
  const PromptView* prompt = nullptr;  // none while no question is asked
  // A message in a box over the lower pane, until the next key; none if empty.
  std::string_view notice;
  HintSet hints = HintSet::conversation;
  // The dialogue's state, whose teaching stage leads the hint row while the
  // person types; none shows the keys alone.
  const ChatState* teaching = nullptr;
  CellStyle normal;  // ordinary text
};

// Draws the screen over the whole grid. A grid too small for the layout
// gets a notice instead.
void drawScreen(CellGrid& grid, const ScreenView& view);

// The knowledge editor over the whole screen: the search line and the
// count, the list of records (or the form of one), a message and the keys.
struct EditorScreenView {
  const EditorSession* session = nullptr;
  LineEditor* search = nullptr;
  // The first row of the list shown (see keptInView).
  std::size_t listFirst = 0;
  // The form, while a record is edited; none shows the list.
  EditorForm* form = nullptr;
  int formFirst = 0;         // the first row of the form shown (see keptInView)
  bool adding = false;       // the form is a new record's
  std::string_view message;  // Windows-1251; none if empty
  // A question waiting for its key (removal, or typing not saved), over the
  // list or the form.
  std::string_view confirm;  // Windows-1251; none if empty
  // The question is whether to save the form's typing (three answers), not
  // a removal.
  bool confirmUnsaved = false;
  // The question is what to do with typing whose record another copy of
  // the program changed or removed.
  bool confirmConflict = false;
  // The question is whether to put a saved record into the set that always
  // answers its question (Да / Нет).
  bool confirmJoin = false;
  CellStyle normal;  // ordinary text
};
void drawEditorScreen(CellGrid& grid, const EditorScreenView& view);

// Where the editor's list starts, with the selected record in view, or
// its form, with the focused field and its label in view, on a screen of
// this size, scrolled from where view has them only as far as needed.
struct EditorScroll {
  std::size_t listFirst = 0;
  int formFirst = 0;
};
EditorScroll keptInView(const EditorScreenView& view, int rows, int columns);

// «Почему такой ответ?» over the whole screen: the explanation's lines,
// scrolled, and the records it can open, one selected.
struct WhyScreenView {
  const WhyView* why = nullptr;
  // The first line of the explanation shown (see whyFirstLine).
  std::size_t firstLine = 0;
  std::size_t selected = 0;
  CellStyle normal;  // ordinary text
};
void drawWhyScreen(CellGrid& grid, const WhyScreenView& view);

// How many rows of the explanation «Почему?» can show and how many lines it
// has on a screen of this size.
std::size_t whyLineRows(const WhyView& why, int rows, int columns);
std::size_t whyLineCount(const WhyView& why, int rows, int columns);
// The first line shown kept within the lines: no further than shows the
// last line at the bottom.
std::size_t whyFirstLine(const WhyView& why, std::size_t firstLine, int rows, int columns);

// Rows of the editor's list on a screen of this size, with this message
// shown below it.
std::size_t editorListRows(std::string_view message, int rows, int columns);

// True when a screen of this size takes the layout.
bool screenFits(int rows, int columns);

// Text shown for Windows-1251 bytes: every byte is one character on screen;
// control characters (the line feed that ends the time text in the status
// line, a stray tab or CR from a data file) show as blanks, and 0x98, which
// stands for no character, as "?".
std::wstring screenText(std::string_view cp1251);

}  // namespace zorvan::tui
