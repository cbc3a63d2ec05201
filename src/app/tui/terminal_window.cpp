#include "app/tui/terminal_window.h"

#include <curses.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <thread>
#include <utility>

#include "app/common/editor_session.h"
#include "app/common/launch_path.h"
#include "app/common/look.h"
#include "app/tui/close_request.h"
#include "app/tui/editor_view.h"
#include "app/tui/layout.h"
#include "app/tui/pane_text.h"
#include "app/tui/screen.h"
#include "dialogue/menu.h"
#include "edit/record_rules.h"
#include "text/cp1251.h"

namespace zorvan::tui {

using namespace zorvan::literals;

namespace {

// How long a wait for a key lasts before the loop looks at close requests
// and launched programs again; signals usually cut it short anyway.
constexpr int kKeyPollMs = 200;

constexpr char32_t kEscape = 0x1B;
constexpr char32_t kCtrlC = 0x03;
constexpr char32_t kBackspaceCtrlH = 0x08;
constexpr char32_t kDeleteChar = 0x7F;
constexpr char32_t kCtrlA = 0x01;
constexpr char32_t kCtrlE = 0x05;
constexpr char32_t kCtrlK = 0x0B;
constexpr char32_t kCtrlU = 0x15;
constexpr char32_t kCtrlW = 0x17;

// In the path box, a typed character that Windows-1251 has no byte for is
// kept as 0x98, the one byte that stands for no character, so that the path
// can be refused when confirmed. The input line keeps "?" as before.
constexpr char kUnmappableInPath = '\x98';
constexpr char kUnmappableInInput = '?';

constexpr std::string_view kPathTitle = "Выберите запускаемый файл (*.*)"_cp;
constexpr std::string_view kPathHint = "Enter — выбрать этот файл, Esc — отмена"_cp;

// The launch directive holds "_ZAPYSK_" and the path within one phrase.
constexpr std::size_t kMaxPathLength = kMaxPhraseBytes - 8;

bool isEnter(const KeyEvent& key) {
  if (key.kind == KeyEvent::Kind::function) return key.code == KEY_ENTER;
  return key.kind == KeyEvent::Kind::character && (key.code == '\r' || key.code == '\n');
}

bool isCharacter(const KeyEvent& key, char32_t c) {
  return key.kind == KeyEvent::Kind::character && key.code == c;
}

bool isFunction(const KeyEvent& key, int code) {
  return key.kind == KeyEvent::Kind::function && static_cast<int>(key.code) == code;
}

// The editor's keys in the conversation, as the menu shows them.
constexpr int kEditorKey = KEY_F(4);
constexpr int kWhyKey = KEY_F(3);
// The editor's own keys; its hint rows name them.
constexpr int kSaveKey = KEY_F(2);
constexpr int kUndoKey = KEY_F(6);
constexpr int kAddKey = KEY_F(7);
constexpr int kRemoveKey = KEY_F(8);
constexpr char32_t kTab = 0x09;

bool opensMenu(const KeyEvent& key) {
  return isFunction(key, KEY_F(9)) || isFunction(key, KEY_F(10));
}

// The path box's text as UTF-8, a character without a Windows-1251 byte as
// U+FFFD.
std::string pathUtf8(std::string_view typed) {
  std::string utf8;
  for (char byte : typed) {
    utf8 += byte == kUnmappableInPath ? std::string("\xEF\xBF\xBD") : cp1251ToUtf8({&byte, 1});
  }
  return utf8;
}

// A path typed in the box (UTF-8), made absolute as a file dialog returns it.
std::string absolutePath(const std::string& typed) {
  if (typed.starts_with("/")) return typed;
  if (typed == "~" || typed.starts_with("~/")) {
    const char* home = std::getenv("HOME");
    if (home != nullptr) return home + typed.substr(1);
  }
  std::error_code error;
  const std::filesystem::path here = std::filesystem::current_path(error);
  if (error) return typed;
  return here.string() + "/" + typed;
}

}  // namespace

TerminalWindow::TerminalWindow(Terminal* terminal)
    : terminal_(terminal), input_(kInputMaxLength), menu_(menuBar()) {}

void TerminalWindow::redraw() {
  ScreenView view;
  view.caption = caption_;
  fitConversation();
  view.conversation = &conversation_;
  view.status = status_;
  view.input = &input_;
  view.menu = &menu_;
  view.state = state_;
  view.notice = notice_;
  view.normalAttribute = terminal_->normalAttribute();
  view.teaching = shown_ ? state_ : nullptr;
  if (menu_.isOpen()) view.hints = HintSet::menu;
  PromptView prompt;
  if (pathAnswer_) {
    prompt.title = kPathTitle;
    prompt.hint = kPathHint;
    prompt.answer = &*pathAnswer_;
    view.prompt = &prompt;
    view.hints = HintSet::prompt;
  }
  drawScreen(view);
  dirty_ = false;
}

void TerminalWindow::refresh(const Controls& controls) {
  if (controls.inputText != input_.text()) recall_.stopWalking();
  input_.setText(controls.inputText);
  // Whatever the dialogue shows anew brings the pane back to its newest
  // lines.
  pane_ = controls.displayText;
  conversation_.show(controls.logBuffer, controls.displayText,
                     state_ != nullptr && state_->learningMode == 1);
  shown_ = true;
  status_ = controls.statusText;
  redraw();
}

void TerminalWindow::readControls(Controls* controls) {
  controls->inputText = input_.text();
  controls->displayText = pane_;
  controls->statusText = status_;
}

// The input line is the only control that takes keys, so it always has the
// focus when no menu is open.
void TerminalWindow::focusInput() {}

void TerminalWindow::setCaption(const std::string& caption) {
  caption_ = caption;
  redraw();
  terminal_->setTitle(cp1251ToUtf8(caption));
}

void TerminalWindow::endDialog() { ended_ = true; }

void TerminalWindow::wait(int milliseconds) {
  doupdate();
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (!closeRequested()) {
    const auto left = until - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero()) break;
    // Short steps, so a close request does not wait for the rest.
    std::this_thread::sleep_for(
        std::min<std::chrono::steady_clock::duration>(left, std::chrono::milliseconds(kKeyPollMs)));
  }
}

bool TerminalWindow::launchFile(const std::string& file, const std::string& folder) {
  // Asked only by a command, while run goes on with the dialogue's state.
  return state_ != nullptr && launcher_.launch(file, folder, state_->programFolder);
}

FileChoice TerminalWindow::chooseFileToLaunch() {
  pathAnswer_.emplace(kMaxPathLength);
  pasting_ = false;
  FileChoice chosen;
  redraw();
  while (!closeRequested()) {
    const KeyEvent key = terminal_->readKey(dirty_ ? 0 : kKeyPollMs);
    if (key.kind == KeyEvent::Kind::none) {
      if (dirty_) {
        redraw();
        continue;
      }
      // A paste whose end never came must not keep Enter from sending.
      pasting_ = false;
      if (terminal_->hungUp()) requestClose();
      continue;
    }
    if (handleCommonKey(key)) continue;
    if (pasting_) {
      pasteInto(&*pathAnswer_, key, kUnmappableInPath);
      continue;
    }
    if (isCharacter(key, kEscape)) {
      if (terminal_->escapeIsAlone()) break;
      continue;
    }
    // While the screen is too small to show the box, only Escape acts.
    if (!screenFits()) continue;
    if (isEnter(key)) {
      if (pathAnswer_->text().empty()) continue;
      const std::string path = absolutePath(pathUtf8(pathAnswer_->text()));
      if (!isStorableLaunchPath(path)) {
        notice_ = utf8ToCp1251(kUnstorablePathMessage);
        chosen = {FileChoice::Outcome::refused, {}};
      } else {
        chosen = {FileChoice::Outcome::chosen, utf8ToCp1251(path)};
      }
      break;
    }
    if (editLine(&*pathAnswer_, key, kUnmappableInPath)) dirty_ = true;
  }
  pathAnswer_.reset();
  pasting_ = false;
  redraw();
  return chosen;
}

std::time_t TerminalWindow::now() { return std::time(nullptr); }

bool TerminalWindow::editLine(LineEditor* editor, const KeyEvent& key, char unmappable) {
  if (key.kind == KeyEvent::Kind::function) {
    switch (static_cast<int>(key.code)) {
      case KEY_LEFT:
        editor->moveLeft();
        return true;
      case KEY_RIGHT:
        editor->moveRight();
        return true;
      case KEY_HOME:
        editor->moveHome();
        return true;
      case KEY_END:
        editor->moveEnd();
        return true;
      case KEY_BACKSPACE:
        editor->backspace();
        return true;
      case KEY_DC:
        editor->deleteForward();
        return true;
      case static_cast<int>(kKeyWordLeft):
        editor->moveWordLeft();
        return true;
      case static_cast<int>(kKeyWordRight):
        editor->moveWordRight();
        return true;
      default:
        return false;
    }
  }
  if (key.kind != KeyEvent::Kind::character) return false;
  // The keys of a shell's line editor.
  switch (key.code) {
    case kBackspaceCtrlH:
    case kDeleteChar:
      editor->backspace();
      return true;
    case kCtrlA:
      editor->moveHome();
      return true;
    case kCtrlE:
      editor->moveEnd();
      return true;
    case kCtrlU:
      editor->killToStart();
      return true;
    case kCtrlK:
      editor->killToEnd();
      return true;
    case kCtrlW:
      editor->killWordBefore();
      return true;
    default:
      break;
  }
  if (key.code < 0x20 || (key.code >= 0x80 && key.code < 0xA0)) return false;
  const auto c = static_cast<char32_t>(key.code);
  const char byte = cp1251FromCodePoint(c);
  editor->insert(byte == '?' && c != U'?' ? unmappable : byte);
  return true;
}

void TerminalWindow::pasteInto(LineEditor* editor, const KeyEvent& key, char unmappable) {
  dirty_ = true;
  std::optional<char32_t> c;
  if (isFunction(key, KEY_ENTER)) {
    c = pasted_.take(U'\n');
  } else if (key.kind == KeyEvent::Kind::character) {
    c = pasted_.take(static_cast<char32_t>(key.code));
  }
  if (!c) return;
  // A tab has no width of its own in the line.
  if (*c == U' ' || *c == U'\t') {
    editor->insert(' ');
  } else if (*c >= 0x20) {
    KeyEvent character;
    character.kind = KeyEvent::Kind::character;
    character.code = static_cast<unsigned>(*c);
    editLine(editor, character, unmappable);
  }
}

void TerminalWindow::pasteIntoForm(EditorForm* form, const KeyEvent& key, std::string* message) {
  LineEditor* line = form->focusedLine();
  if (line == nullptr) return;
  dirty_ = true;
  char32_t c = 0;
  if (isFunction(key, KEY_ENTER)) {
    c = U'\n';
  } else if (key.kind == KeyEvent::Kind::character) {
    c = static_cast<char32_t>(key.code);
  } else {
    return;
  }
  if (!fieldPasted_) {
    fieldPasted_.emplace(form->answerFocused() ? PasteField::answer : PasteField::questions);
  }
  const std::size_t droppedBefore = fieldPasted_->dropped().size();
  const std::optional<char32_t> kept = fieldPasted_->take(c);
  if (fieldPasted_->dropped().size() != droppedBefore) {
    *message = utf8ToCp1251(droppedInPasteMessage(fieldPasted_->dropped(), false));
  }
  if (!kept) return;
  if (*kept != U'\n') {
    line->insert(cp1251FromCodePoint(*kept));
    return;
  }
  // The next question line takes what stood after the cursor, as a line
  // break typed in a text would.
  const std::string rest = line->text().substr(line->cursor());
  line->killToEnd();
  form->addQuestionLine();
  LineEditor* next = form->focusedLine();
  next->setText(rest);
  next->moveHome();
}

bool TerminalWindow::handleCommonKey(const KeyEvent& key) {
  switch (key.kind) {
    case KeyEvent::Kind::inputEnded:
      requestClose();
      return true;
    case KeyEvent::Kind::pasteStart:
    case KeyEvent::Kind::pasteEnd:
      pasting_ = key.kind == KeyEvent::Kind::pasteStart;
      pasted_.reset();
      fieldPasted_.reset();
      return true;
    default:
      break;
  }
  if (isFunction(key, KEY_RESIZE)) {
    dirty_ = true;
    return true;
  }
  if (isCharacter(key, kCtrlC)) {
    requestClose();
    return true;
  }
  // A key or click takes a message away and does nothing else, as a
  // message box's button would.
  if (!notice_.empty() && key.kind != KeyEvent::Kind::mouse) {
    notice_.clear();
    dirty_ = true;
    return true;
  }
  if (!notice_.empty() && key.mouse.pressed) {
    notice_.clear();
    dirty_ = true;
    return true;
  }
  return false;
}

void TerminalWindow::fitConversation() {
  const std::optional<ScreenLayout> layout = layoutScreen(LINES, COLS);
  const int columns = layout ? std::max(1, layout->paneInnerColumns()) : 1;
  const int rows = layout ? std::max(1, layout->paneInnerRows()) : 1;
  if (columns == laidOutColumns_ && rows == laidOutRows_) return;
  laidOutColumns_ = columns;
  laidOutRows_ = rows;
  const auto width = static_cast<std::size_t>(columns);
  conversation_.setLayout([width](std::string_view) { return width; },
                          static_cast<std::size_t>(rows));
}

void TerminalWindow::scrollConversation(PaneKey key) {
  fitConversation();
  if (conversation_.press(key)) dirty_ = true;
}

void TerminalWindow::handleMenuKey(const KeyEvent& key, CZorvanDlg* dialog) {
  std::optional<MenuKey> menuKey;
  if (opensMenu(key)) {
    menu_.close();
  } else if (isEnter(key)) {
    menuKey = MenuKey::enter;
  } else if (isCharacter(key, kEscape)) {
    if (terminal_->escapeIsAlone()) menuKey = MenuKey::escape;
  } else if (isFunction(key, KEY_LEFT)) {
    menuKey = MenuKey::left;
  } else if (isFunction(key, KEY_RIGHT)) {
    menuKey = MenuKey::right;
  } else if (isFunction(key, KEY_UP)) {
    menuKey = MenuKey::up;
  } else if (isFunction(key, KEY_DOWN)) {
    menuKey = MenuKey::down;
  }
  const int command = menuKey ? menu_.press(*menuKey) : 0;
  redraw();
  if (command != 0) runCommand(command, dialog);
}

void TerminalWindow::handleMouse(const MouseEvent& mouse, CZorvanDlg* dialog) {
  // The terminal reports whole notches.
  if (mouse.button == MouseEvent::Button::wheelUp && !menu_.isOpen()) {
    fitConversation();
    if (conversation_.wheel(kWheelDelta)) dirty_ = true;
    return;
  }
  if (mouse.button == MouseEvent::Button::wheelDown && !menu_.isOpen()) {
    fitConversation();
    if (conversation_.wheel(-kWheelDelta)) dirty_ = true;
    return;
  }
  // A press acts at once, as a menu bar does; the release that follows it
  // changes nothing.
  if (mouse.button != MouseEvent::Button::left || !mouse.pressed) return;
  const std::optional<ScreenLayout> layout = layoutScreen(LINES, COLS);
  if (!layout) return;
  const MenuHit hit =
      hitMenu(menu_, menuBar(), layout->hintRow, layout->columns, mouse.row, mouse.column);
  int command = 0;
  switch (hit.place) {
    case MenuHit::Place::bar:
      if (menu_.isOpen() && menu_.barIndex() == hit.index) {
        menu_.close();
      } else {
        menu_.openAt(hit.index);
      }
      break;
    case MenuHit::Place::item:
      command = menu_.choose(hit.depth, hit.index);
      break;
    case MenuHit::Place::frame:
      return;
    case MenuHit::Place::outside:
      if (!menu_.isOpen()) return;
      menu_.close();
      break;
  }
  redraw();
  if (command != 0) runCommand(command, dialog);
}

void TerminalWindow::runCommand(int command, CZorvanDlg* dialog) {
  if (command == kCommandEditBase) {
    runEditor(nullptr);
  } else if (command == kCommandWhy) {
    runWhy();
  } else {
    dialog->onCommand(command);
  }
  dirty_ = true;
}

void TerminalWindow::handleConversationKey(const KeyEvent& key, CZorvanDlg* dialog) {
  if (opensMenu(key)) {
    menu_.open();
    redraw();
  } else if (isFunction(key, kEditorKey)) {
    runCommand(kCommandEditBase, dialog);
  } else if (isFunction(key, kWhyKey)) {
    runCommand(kCommandWhy, dialog);
  } else if (isEnter(key)) {
    // Sent as typed: the dialogue reads the line back as for any phrase.
    recall_.remember(input_.text());
    conversation_.press(PaneKey::end);
    dialog->onCommand(kCommandSay);
    // The teaching stage may change after the last refresh of the turn.
    dirty_ = true;
  } else if (isCharacter(key, kEscape)) {
    if (terminal_->escapeIsAlone()) dialog->onCancel();
  } else if (isFunction(key, KEY_UP) || isFunction(key, KEY_DOWN)) {
    const std::optional<std::string> recalled =
        isFunction(key, KEY_UP) ? recall_.older(input_.text()) : recall_.newer();
    if (recalled) input_.setText(*recalled);
    dirty_ = true;
  } else if (isFunction(key, KEY_PPAGE)) {
    scrollConversation(PaneKey::pageUp);
  } else if (isFunction(key, KEY_NPAGE)) {
    scrollConversation(PaneKey::pageDown);
  } else if (isFunction(key, KEY_HOME) && conversation_.scrolled()) {
    // In the scrolled view Home goes to the first line.
    scrollConversation(PaneKey::home);
  } else {
    // End also brings the pane back to its newest lines.
    if (isFunction(key, KEY_END)) scrollConversation(PaneKey::end);
    const std::string before = input_.text();
    if (editLine(&input_, key, kUnmappableInInput)) {
      if (input_.text() != before) recall_.stopWalking();
      dirty_ = true;
    }
  }
}

void TerminalWindow::handleKey(const KeyEvent& key, CZorvanDlg* dialog) {
  if (handleCommonKey(key)) return;
  if (!screenFits()) {
    // Nothing can be seen, so nothing but closing acts.
    if (!pasting_ && isCharacter(key, kEscape) && terminal_->escapeIsAlone()) dialog->onCancel();
    return;
  }
  if (pasting_) {
    if (!menu_.isOpen()) pasteInto(&input_, key, kUnmappableInInput);
    recall_.stopWalking();
    return;
  }
  if (key.kind == KeyEvent::Kind::mouse) {
    handleMouse(key.mouse, dialog);
  } else if (menu_.isOpen()) {
    handleMenuKey(key, dialog);
  } else {
    handleConversationKey(key, dialog);
  }
}

void TerminalWindow::run(CZorvanDlg* dialog, ChatState* state) {
  state_ = &dialog->state();
  editable_ = state;
  editHistory_ = &dialog->editHistory();
  redraw();
  while (!ended_) {
    launcher_.reap();
    if (closeRequested()) {
      dialog->onCancel();
      continue;
    }
    // Keys already waiting (typing ahead, a paste) are all handled before
    // the screen is drawn again.
    const KeyEvent key = terminal_->readKey(dirty_ ? 0 : kKeyPollMs);
    if (key.kind == KeyEvent::Kind::none) {
      if (dirty_) {
        redraw();
        continue;
      }
      // A paste whose end never came must not keep Enter from sending.
      pasting_ = false;
      if (terminal_->hungUp()) requestClose();
      continue;
    }
    handleKey(key, dialog);
  }
}

template <typename Draw>
std::optional<KeyEvent> TerminalWindow::viewKey(const Draw& draw) {
  while (!closeRequested()) {
    launcher_.reap();
    const KeyEvent key = terminal_->readKey(dirty_ ? 0 : kKeyPollMs);
    if (key.kind == KeyEvent::Kind::none) {
      if (dirty_) {
        draw();
        dirty_ = false;
        continue;
      }
      // A paste whose end never came is over: what waited for it is done.
      if (pasting_) dirty_ = true;
      pasting_ = false;
      if (terminal_->hungUp()) requestClose();
      continue;
    }
    if (handleCommonKey(key)) continue;
    // The mouse has nothing to do in these views.
    if (key.kind == KeyEvent::Kind::mouse) continue;
    dirty_ = true;
    return key;
  }
  return std::nullopt;
}

namespace {

std::optional<ListMove> listMove(const KeyEvent& key) {
  if (key.kind != KeyEvent::Kind::function) return std::nullopt;
  switch (static_cast<int>(key.code)) {
    case KEY_UP:
      return ListMove::up;
    case KEY_DOWN:
      return ListMove::down;
    case KEY_PPAGE:
      return ListMove::pageUp;
    case KEY_NPAGE:
      return ListMove::pageDown;
    case KEY_HOME:
      return ListMove::home;
    case KEY_END:
      return ListMove::end;
    default:
      return std::nullopt;
  }
}

bool isYes(const KeyEvent& key) {
  if (isEnter(key)) return true;
  if (key.kind != KeyEvent::Kind::character) return false;
  return key.code == U'y' || key.code == U'Y' || key.code == U'д' || key.code == U'Д';
}

// «д» or «y» alone: a question whose Enter must not write answers so.
bool isYesLetter(const KeyEvent& key) {
  if (key.kind != KeyEvent::Kind::character) return false;
  return key.code == U'y' || key.code == U'Y' || key.code == U'д' || key.code == U'Д';
}

bool isNo(const KeyEvent& key) {
  if (key.kind != KeyEvent::Kind::character) return false;
  return key.code == U'n' || key.code == U'N' || key.code == U'н' || key.code == U'Н';
}

// Where the person was going when asked about the form's typing not saved.
enum class Leaving { none, toList, outOfEditor };

}  // namespace

void TerminalWindow::runEditor(const std::string* record) {
  EditorSession session(editable_, editHistory_);
  if (record != nullptr) session.selectRecord(*record);
  LineEditor search(kMaxPhraseBytes);
  search.setText(session.query());
  std::size_t listFirst = 0;
  EditorForm form;
  bool inForm = false;
  bool adding = false;
  int formFirst = 0;
  std::string message = session.readOnlyText();
  std::string confirm;
  std::size_t confirmRecord = EditorSession::npos;
  // Set while the question is about the form's typing rather than a removal.
  Leaving leaving = Leaving::none;
  // Set while the question is what to do with typing whose record another
  // copy of the program changed or removed, and where the person was going.
  bool resolving = false;
  Leaving resolvingFor = Leaving::none;
  // Text pasted into the search line is searched for once the paste ends,
  // not once a character.
  bool searchPending = false;

  const auto searchChanged = [&] {
    searchPending = false;
    session.setQuery(search.text());
    listFirst = 0;
    if (session.selectedShownIndex() == EditorSession::npos && !session.shown().empty()) {
      session.select(session.shown().front());
    }
  };
  const auto draw = [&] {
    if (searchPending && !pasting_) searchChanged();
    EditorScreenView view;
    view.session = &session;
    view.search = &search;
    view.listFirst = &listFirst;
    if (inForm) {
      view.form = &form;
      view.formFirst = &formFirst;
      view.adding = adding;
    }
    view.message = message;
    view.confirm = confirm;
    view.confirmUnsaved = leaving != Leaving::none;
    view.confirmConflict = resolving;
    view.normalAttribute = terminal_->normalAttribute();
    drawEditorScreen(view);
  };
  const auto show = [&](const edit::EditResult& result) { message = result.message; };
  // A change of a base that may not be changed says why instead.
  const auto refusedAsReadOnly = [&] {
    if (!session.readOnly()) return false;
    message = session.readOnlyText();
    return true;
  };
  const auto askToRemove = [&](std::size_t row) {
    if (row >= session.recordCount() || refusedAsReadOnly()) return;
    confirm = session.confirmRemoveText(row);
    message.clear();
    confirmRecord = row;
  };
  // How a save of the form ended: the form closes once it is saved, takes
  // the base's text when the person chose it, and otherwise stays open with
  // the typing; a question about another copy's change is put to the person.
  const auto formSaved = [&](const FormResult& result, Leaving to) {
    message = result.message;
    if (result.conflict != edit::Conflict::none) {
      confirm = result.message;
      message.clear();
      resolving = true;
      resolvingFor = to;
      return false;
    }
    if (result.refill) {
      const std::size_t row = session.formRow();
      form.load(session.answerField(row), session.questionsField(row), session.directiveField(row));
      formFirst = 0;
    }
    if (result.saved) inForm = false;
    return result.saved;
  };
  // Saves the form as F2 does, adding a new record; true when it was saved
  // and the form closed. A refusal leaves its message and the form open.
  const auto saveForm = [&](Leaving to) {
    if (refusedAsReadOnly()) return false;
    if (form.holdsUnmappable()) {
      message = edit::notInCodePageMessage();
      return false;
    }
    return formSaved(session.saveForm(form.answer().text(), form.questionsText(), form.directive()),
                     to);
  };
  // The form holds typing that saving would write, so leaving it asks first.
  const auto formUnsaved = [&] {
    return inForm &&
           session.formDiffers(form.answer().text(), form.questionsText(), form.directive());
  };
  const auto askAboutTyping = [&](Leaving to) {
    confirm = editor_text::kUnsaved;
    message.clear();
    leaving = to;
  };

  pasting_ = false;
  draw();
  while (const std::optional<KeyEvent> key = viewKey(draw)) {
    if (searchPending && !pasting_) searchChanged();
    const bool escape = isCharacter(*key, kEscape) && !pasting_;
    if (escape && !terminal_->escapeIsAlone()) continue;
    if (!screenFits()) {
      // Nothing can be seen, so nothing but closing acts; typing not saved
      // is asked about once the screen shows the question.
      if (!escape) continue;
      if (!formUnsaved()) break;
      askAboutTyping(Leaving::outOfEditor);
      continue;
    }
    if (!confirm.empty()) {
      // Exactly one question: its key answers it, whatever that key is.
      confirm.clear();
      if (resolving) {
        resolving = false;
        // Only the letters write or drop anything; Enter, Esc, pasted text
        // and any other key go back to the typing.
        const Answer answer = pasting_            ? Answer::cancel
                              : isYesLetter(*key) ? Answer::yes
                              : isNo(*key)        ? Answer::no
                                                  : Answer::cancel;
        const Leaving to = std::exchange(resolvingFor, Leaving::none);
        const bool saved =
            formSaved(session.resolveConflict(answer, form.answer().text(), form.questionsText(),
                                              form.directive()),
                      to);
        if (saved && to == Leaving::outOfEditor) break;
        continue;
      }
      if (leaving != Leaving::none) {
        const Leaving to = std::exchange(leaving, Leaving::none);
        // Any other key, Esc and pasted text among them, keeps the form as
        // it is.
        bool left = false;
        if (!pasting_ && isYes(*key)) {
          left = saveForm(to);
        } else if (!pasting_ && isNo(*key)) {
          inForm = false;
          message.clear();
          left = true;
        }
        if (left && to == Leaving::outOfEditor) break;
        continue;
      }
      if (!isYes(*key)) continue;
      const edit::EditResult result = session.remove(confirmRecord);
      show(result);
      if (result.saved) inForm = false;
      continue;
    }
    if (pasting_) {
      if (inForm) {
        pasteIntoForm(&form, *key, &message);
        continue;
      }
      pasteInto(&search, *key, kUnmappableInField);
      searchPending = true;
      continue;
    }
    if (inForm) {
      if (escape) {
        if (formUnsaved()) {
          askAboutTyping(Leaving::toList);
          continue;
        }
        inForm = false;
        message.clear();
      } else if (isFunction(*key, kSaveKey)) {
        saveForm(Leaving::none);
      } else if (isFunction(*key, kRemoveKey)) {
        if (!adding) askToRemove(session.formRow());
      } else if (isCharacter(*key, kTab) || isFunction(*key, KEY_DOWN)) {
        form.focusNext();
      } else if (isFunction(*key, KEY_BTAB) || isFunction(*key, KEY_UP)) {
        form.focusPrevious();
      } else if (isEnter(*key)) {
        if (form.answerFocused()) {
          form.focusNext();
        } else if (form.toggleFocused()) {
          form.toggleDirective();
        } else {
          form.addQuestionLine();
        }
      } else if (form.toggleFocused()) {
        if (isCharacter(*key, U' ')) form.toggleDirective();
      } else if ((isFunction(*key, KEY_BACKSPACE) || isCharacter(*key, kBackspaceCtrlH) ||
                  isCharacter(*key, kDeleteChar)) &&
                 form.removeEmptyQuestionLine()) {
        // An empty question line goes, as an empty line of text would.
      } else {
        editLine(form.focusedLine(), *key, kUnmappableInField);
      }
      continue;
    }
    if (escape) break;
    const std::vector<std::size_t>& shown = session.shown();
    const std::size_t selected = session.selectedShownIndex();
    if (const std::optional<ListMove> move = listMove(*key)) {
      if (shown.empty()) continue;
      const std::size_t from = selected == EditorSession::npos ? 0 : selected;
      session.select(shown[movedSelection(from, shown.size(), *move, editorListRows(message))]);
    } else if (isEnter(*key)) {
      if (selected == EditorSession::npos) continue;
      const std::size_t row = session.selected();
      session.openForm(row);
      form.load(session.answerField(row), session.questionsField(row), session.directiveField(row));
      formFirst = 0;
      adding = false;
      inForm = true;
      message = session.readOnlyText();
    } else if (isFunction(*key, kAddKey)) {
      if (refusedAsReadOnly()) continue;
      session.openForm(EditorSession::npos);
      form.load({}, {}, false);
      formFirst = 0;
      adding = true;
      inForm = true;
      message.clear();
    } else if (isFunction(*key, kRemoveKey)) {
      if (selected != EditorSession::npos) askToRemove(session.selected());
    } else if (isFunction(*key, kUndoKey)) {
      if (refusedAsReadOnly()) continue;
      show(session.undo());
    } else {
      const std::string before = search.text();
      if (editLine(&search, *key, kUnmappableInField) && search.text() != before) searchChanged();
    }
  }
  pasting_ = false;
  dirty_ = true;
}

void TerminalWindow::runWhy() {
  // Read once: the view shows the explanation of the reply before it.
  const WhyView why = whyView(editable_);
  std::size_t firstLine = 0;
  std::size_t selected = 0;
  const auto draw = [&] {
    WhyScreenView view;
    view.why = &why;
    view.firstLine = &firstLine;
    view.selected = selected;
    view.normalAttribute = terminal_->normalAttribute();
    drawWhyScreen(view);
  };
  pasting_ = false;
  draw();
  while (const std::optional<KeyEvent> key = viewKey(draw)) {
    if (pasting_) continue;
    if (isCharacter(*key, kEscape)) {
      if (terminal_->escapeIsAlone()) break;
      continue;
    }
    if (!screenFits()) continue;
    const std::size_t page = std::max<std::size_t>(whyLineRows(why), 2) - 1;
    if (isFunction(*key, KEY_UP) || isFunction(*key, KEY_DOWN)) {
      const ListMove move = isFunction(*key, KEY_UP) ? ListMove::up : ListMove::down;
      selected = movedSelection(selected, why.records.size(), move, 1);
    } else if (isFunction(*key, KEY_PPAGE)) {
      firstLine = firstLine > page ? firstLine - page : 0;
    } else if (isFunction(*key, KEY_NPAGE)) {
      firstLine += page;  // drawing keeps it within the lines
    } else if (isFunction(*key, KEY_HOME)) {
      firstLine = 0;
    } else if (isFunction(*key, KEY_END)) {
      firstLine = whyLineCount(why);
    } else if (isEnter(*key) || isFunction(*key, kEditorKey)) {
      // With no record to open, F4 still opens the editor, as everywhere.
      if (why.records.empty() && !isFunction(*key, kEditorKey)) continue;
      runEditor(why.records.empty() ? nullptr : &why.records[selected].record);
      break;
    }
  }
  pasting_ = false;
  dirty_ = true;
}

}  // namespace zorvan::tui
