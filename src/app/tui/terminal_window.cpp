/*
 * Joins the dialogue to the terminal. Texts the dialogue hands over through refresh and setCaption
 * are kept in members, and draw builds the screen from those. Keys and mouse events travel the
 * other way, from the event pump through onKey, and end as line edits, scrolling or commands.
 * Other views run in front of this one on the same pump. run has to come before key handling,
 * because it sets the dialog and state pointers that commands use.
 */
#include "app/tui/terminal_window.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <optional>
#include <thread>

#include "app/common/look.h"
#include "app/tui/close_request.h"
#include "app/tui/editor_controller.h"
#include "app/tui/key_table.h"
#include "app/tui/layout.h"
#include "app/tui/line_keys.h"
#include "app/tui/path_prompt.h"
#include "app/tui/screen.h"
#include "app/tui/teach_controller.h"
#include "app/tui/why_controller.h"
#include "dialogue/menu.h"
#include "text/cp1251.h"

namespace zorvan::tui {

using namespace zorvan::literals;

namespace {

// How long a wait sleeps at a time, so that a close request does not wait
// for the rest.
constexpr int kWaitStepMs = 200;

// The input line keeps a typed character Windows-1251 has no byte for as
// "?".
constexpr char kUnmappableInInput = '?';

constexpr std::string_view kPathTitle = "Выберите запускаемый файл (*.*)"_cp;
constexpr std::string_view kPathHint = "Enter — выбрать этот файл, Esc — отмена"_cp;

// Home and End are actions here and line keys as well, so onConversationKey may pass them on to
// the input line.
enum class ConversationAction {
  openMenu,
  editor,
  why,
  whatToTeach,
  say,
  quit,
  recallOlder,
  recallNewer,
  pageUp,
  pageDown,
  home,
  end,
};

// Enter can arrive as either of two characters or as a function code, so all three say the phrase.
// The array's size must follow the number of entries.
constexpr std::array<KeyBinding<ConversationAction>, 15> kConversationKeys = {{
    {functionName(functionKey(9)), ConversationAction::openMenu},
    {functionName(functionKey(10)), ConversationAction::openMenu},
    // The editor's keys, as the menu shows them.
    {functionName(functionKey(4)), ConversationAction::editor},
    {functionName(functionKey(3)), ConversationAction::why},
    {functionName(functionKey(5)), ConversationAction::whatToTeach},
    {characterName(U'\r'), ConversationAction::say},
    {characterName(U'\n'), ConversationAction::say},
    {functionName(kKeyEnter), ConversationAction::say},
    {characterName(kEscape), ConversationAction::quit},
    {functionName(kKeyUp), ConversationAction::recallOlder},
    {functionName(kKeyDown), ConversationAction::recallNewer},
    {functionName(kKeyPageUp), ConversationAction::pageUp},
    {functionName(kKeyPageDown), ConversationAction::pageDown},
    {functionName(kKeyHome), ConversationAction::home},
    {functionName(kKeyEnd), ConversationAction::end},
}};

}  // namespace

// The callback reaches launcher_, which is declared after pump_, so it may be called only once
// construction is over. menuKeys_ points to menu_ and must stay declared after it.
TerminalWindow::TerminalWindow(TerminalIo* terminal)
    : pump_(terminal, [this] { launcher_.reap(); }),
      input_(kInputMaxLength),
      menu_(menuBar()),
      menuKeys_(&menu_) {}

void TerminalWindow::draw(CellGrid& grid) {
  ScreenView view;
  view.caption = caption_;
  // The size may have changed since the last draw, so the layout is brought up to date before the
  // conversation is handed over.
  fitConversation();
  view.conversation = &conversation_;
  view.status = status_;
  view.input = &input_;
  view.menu = &menu_;
  view.state = state_;
  view.notice = pump_.notice();
  view.normal = pump_.normal();
  view.teaching = shown_ ? state_ : nullptr;
  if (menu_.isOpen()) view.hints = HintSet::menu;
  // Declared outside the branch because view keeps a pointer to it until drawScreen returns. The
  // prompt's hints replace the menu's if both apply.
  PromptView prompt;
  if (pathPrompt_ != nullptr) {
    prompt.title = kPathTitle;
    prompt.hint = kPathHint;
    prompt.answer = &pathPrompt_->answer();
    view.prompt = &prompt;
    view.hints = HintSet::prompt;
  }
  drawScreen(grid, view);
}

void TerminalWindow::refresh(const Controls& controls) {
  // Compared before setText, since afterwards the two texts would be equal. An unchanged line
  // leaves a walk through earlier phrases where it was.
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

// Gives back pane_, the text of the last refresh, and not conversation_, which also holds lines
// that have left the pane.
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
  // The dialogue's texts are Windows-1251 while the terminal's title is taken as UTF-8.
  pump_.io().setTitle(cp1251ToUtf8(caption));
}

// Only sets the flag that done() reports, so the handler that led here still runs to its end.
void TerminalWindow::endDialog() { ended_ = true; }

// Sleeps towards a fixed deadline, so a sleep that overruns does not lengthen the whole wait: 500
// ms becomes about 200, 200 and 100. The steady clock keeps changes of the system time out of it.
// Zero or a negative time only flushes.
void TerminalWindow::wait(int milliseconds) {
  pump_.io().flush();
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (!closeRequested()) {
    const auto left = until - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero()) break;
    // Short steps, so a close request does not wait for the rest.
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
        left, std::chrono::milliseconds(kWaitStepMs)));
  }
}

bool TerminalWindow::launchFile(const std::string& file, const std::string& folder) {
  // Asked only by a command, while run goes on with the dialogue's state.
  return state_ != nullptr && launcher_.launch(file, folder, state_->programFolder);
}

// The prompt lives on this stack frame. pathPrompt_ lets draw show it while runInFront goes on,
// and must be cleared before the redraw, which takes the box off the screen, and before the
// return, after which it would dangle.
FileChoice TerminalWindow::chooseFileToLaunch() {
  PathPrompt prompt(&pump_, this);
  pathPrompt_ = &prompt;
  pump_.runInFront(prompt);
  pathPrompt_ = nullptr;
  redraw();
  return prompt.choice();
}

std::time_t TerminalWindow::now() { return std::time(nullptr); }

// The pointers are set before the first redraw because draw reads state_. state must be the
// dialog's own state, as the menu reads it through state_ and the editor changes it through
// editable_.
void TerminalWindow::run(CZorvanDlg* dialog, ChatState* state) {
  dialog_ = dialog;
  state_ = &dialog->state();
  editable_ = state;
  editHistory_ = &dialog->editHistory();
  redraw();
  pump_.run(*this);
}

bool TerminalWindow::onCloseRequest() {
  dialog_->onCancel();
  return true;
}

void TerminalWindow::onKey(const KeyEvent& key) {
  // escapeIsAlone comes last in the condition because it may read up further input, which is right
  // only after an Escape.
  if (!pump_.screenFits()) {
    // Nothing can be seen, so nothing but closing acts.
    if (!pump_.pasting() && isCharacter(key, kEscape) && pump_.io().escapeIsAlone()) {
      dialog_->onCancel();
    }
    return;
  }
  // Checked before the mouse, the menu and the key table, so a pasted line break does not say the
  // phrase and a pasted character does not pick a menu item. With a menu open the pasted text is
  // dropped.
  if (pump_.pasting()) {
    if (!menu_.isOpen()) {
      pump_.setDirty();
      pasteIntoLine(&input_, key, kUnmappableInInput, &pump_.pastedLine());
    }
    recall_.stopWalking();
    return;
  }
  if (key.kind == KeyEvent::Kind::mouse) {
    onMouse(key.mouse);
  } else if (menu_.isOpen()) {
    // 0 means there is no command to run. The menu's new state is drawn first, as the command may
    // put another view in front.
    const int command = menuKeys_.onKey(key, pump_.io());
    redraw();
    if (command != 0) runCommand(command);
  } else {
    onConversationKey(key);
  }
}

// Looks the key up among the actions first. Keys without one, Home in an unscrolled view and End
// leave the switch and reach the line editor below.
void TerminalWindow::onConversationKey(const KeyEvent& key) {
  const std::optional<ConversationAction> action =
      actionFor<ConversationAction>(kConversationKeys, key);
  if (action) {
    switch (*action) {
      case ConversationAction::openMenu:
        menu_.open();
        redraw();
        return;
      case ConversationAction::editor:
        runCommand(kCommandEditBase);
        return;
      case ConversationAction::why:
        runCommand(kCommandWhy);
        return;
      case ConversationAction::whatToTeach:
        runCommand(kCommandWhatToTeach);
        return;
      case ConversationAction::say:
        // Sent as typed: the dialogue reads the line back as for any phrase.
        recall_.remember(input_.text());
        // Brings a scrolled view back to the newest lines before the dialogue answers.
        conversation_.press(PaneKey::end);
        dialog_->onCommand(kCommandSay);
        // The teaching stage may change after the last refresh of the turn.
        pump_.setDirty();
        return;
      case ConversationAction::quit:
        if (pump_.io().escapeIsAlone()) dialog_->onCancel();
        return;
      case ConversationAction::recallOlder:
      case ConversationAction::recallNewer: {
        const std::optional<std::string> recalled = action == ConversationAction::recallOlder
                                                        ? recall_.older(input_.text())
                                                        : recall_.newer();
        // With nothing to recall the line stays as it is. The walk is not stopped here, so the
        // next Up or Down goes on from this phrase.
        if (recalled) input_.setText(*recalled);
        pump_.setDirty();
        return;
      }
      case ConversationAction::pageUp:
        scrollConversation(PaneKey::pageUp);
        return;
      case ConversationAction::pageDown:
        scrollConversation(PaneKey::pageDown);
        return;
      case ConversationAction::home:
        // In the scrolled view Home goes to the first line; else it is the
        // line's.
        if (conversation_.scrolled()) {
          scrollConversation(PaneKey::home);
          return;
        }
        break;
      case ConversationAction::end:
        // End also brings the pane back to its newest lines.
        scrollConversation(PaneKey::end);
        break;
    }
  }
  // editLine can succeed without changing the text, as when only the cursor moves. Comparing with
  // the old text keeps such a key from ending the recall walk.
  const std::string before = input_.text();
  if (editLine(&input_, key, kUnmappableInInput)) {
    if (input_.text() != before) recall_.stopWalking();
    pump_.setDirty();
  }
}

void TerminalWindow::onMouse(const MouseEvent& mouse) {
  // The terminal reports whole notches.
  const bool wheel =
      mouse.button == MouseEvent::Button::wheelUp || mouse.button == MouseEvent::Button::wheelDown;
  if (wheel && !menu_.isOpen()) {
    fitConversation();
    if (conversation_.wheel(mouse.button == MouseEvent::Button::wheelUp ? kWheelDelta
                                                                        : -kWheelDelta)) {
      pump_.setDirty();
    }
    return;
  }
  // A press acts at once, as a menu bar does; the release that follows it
  // changes nothing.
  if (mouse.button != MouseEvent::Button::left || !mouse.pressed) return;
  // No value leaves the screen alone, 0 only redraws, and another number is a command to run after
  // the redraw.
  const std::optional<int> command = menuKeys_.onPress(mouse, pump_.rows(), pump_.columns());
  if (!command) return;
  redraw();
  if (*command != 0) runCommand(*command);
}

// Editor views share editable_ and editHistory_, so changes made in one opening can be undone in a
// later one. runInFront returns when the view is done, and this screen is then marked for drawing
// again.
void TerminalWindow::runCommand(int command) {
  if (command == kCommandEditBase) {
    EditorController editor(&pump_, editable_, editHistory_, nullptr);
    pump_.runInFront(editor);
  } else if (command == kCommandWhy) {
    WhyController why(&pump_, editable_, editHistory_);
    pump_.runInFront(why);
  } else if (command == kCommandWhatToTeach) {
    TeachController teach(&pump_, editable_, editHistory_);
    pump_.runInFront(teach);
  } else {
    dialog_->onCommand(command);
  }
  pump_.setDirty();
}

// Called on each draw, so it returns early while the size is the same; the initial -1 makes the
// first call lay out. A screen too small for a layout counts as 1 by 1, which keeps both sizes
// positive.
void TerminalWindow::fitConversation() {
  const std::optional<ScreenLayout> layout = layoutScreen(pump_.rows(), pump_.columns());
  const int columns = layout ? std::max(1, layout->paneInnerColumns()) : 1;
  const int rows = layout ? std::max(1, layout->paneInnerRows()) : 1;
  if (columns == laidOutColumns_ && rows == laidOutRows_) return;
  laidOutColumns_ = columns;
  laidOutRows_ = rows;
  const auto width = static_cast<std::size_t>(columns);
  // Each line gets the same width, whatever its text.
  conversation_.setLayout([width](std::string_view) { return width; },
                          static_cast<std::size_t>(rows));
}

// Fits first, so that a page after a resize is measured by the new size.
void TerminalWindow::scrollConversation(PaneKey key) {
  fitConversation();
  if (conversation_.press(key)) pump_.setDirty();
}

}  // namespace zorvan::tui
