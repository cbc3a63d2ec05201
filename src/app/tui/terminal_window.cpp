#include "app/tui/terminal_window.h"

#include <curses.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <thread>

#include "app/tui/close_request.h"
#include "app/tui/launcher.h"
#include "app/tui/screen.h"
#include "dialogue/menu.h"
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

constexpr std::string_view kPathTitle = "Выберите запускаемый файл (*.*)"_cp;
constexpr std::string_view kPathHint = "Enter — выбрать этот файл, Esc — отмена"_cp;

// The launch directive holds "_ZAPYSK_" and the path within one phrase.
constexpr std::size_t kMaxPathLength = kMaxPhraseBytes - 8;

bool isEnter(const KeyEvent& key) {
  if (key.kind == KeyEvent::Kind::function) return key.code == KEY_ENTER;
  return key.code == '\r' || key.code == '\n';
}

bool isCharacter(const KeyEvent& key, char32_t c) {
  return key.kind == KeyEvent::Kind::character && key.code == c;
}

bool isFunction(const KeyEvent& key, int code) {
  return key.kind == KeyEvent::Kind::function && static_cast<int>(key.code) == code;
}

bool opensMenu(const KeyEvent& key) {
  return isFunction(key, KEY_F(9)) || isFunction(key, KEY_F(10));
}

// A path typed in the prompt, made absolute as a file dialog returns it.
std::string absolutePath(const std::string& typed) {
  if (typed.starts_with("/")) return typed;
  if (typed == "~" || typed.starts_with("~/")) {
    const char* home = std::getenv("HOME");
    if (home != nullptr) return utf8ToCp1251(home) + typed.substr(1);
  }
  std::error_code error;
  const std::filesystem::path here = std::filesystem::current_path(error);
  if (error) return typed;
  return utf8ToCp1251(here.string()) + "/" + typed;
}

}  // namespace

TerminalWindow::TerminalWindow(Terminal* terminal)
    : terminal_(terminal), input_(kMaxPhraseBytes), menu_(menuBar()) {}

void TerminalWindow::redraw() {
  ScreenView view;
  view.caption = caption_;
  view.pane = pane_;
  view.status = status_;
  view.input = &input_;
  view.menu = &menu_;
  view.normalAttribute = terminal_->normalAttribute();
  PromptView prompt;
  if (pathAnswer_) {
    prompt.title = kPathTitle;
    prompt.hint = kPathHint;
    prompt.answer = &*pathAnswer_;
    view.prompt = &prompt;
  }
  drawScreen(view);
}

void TerminalWindow::refresh(const ChatState& state) {
  input_.setText(state.inputText);
  pane_ = state.displayText;
  status_ = state.statusText;
  redraw();
}

void TerminalWindow::readControls(ChatState* state) {
  state->inputText = input_.text();
  state->displayText = pane_;
  state->statusText = status_;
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
  return launchDetached(file, folder);
}

FileChoice TerminalWindow::chooseFileToLaunch() {
  pathAnswer_.emplace(kMaxPathLength);
  FileChoice chosen;
  while (!closeRequested()) {
    redraw();
    const KeyEvent key = terminal_->readKey(kKeyPollMs);
    if (key.kind == KeyEvent::Kind::none) {
      if (terminal_->hungUp()) requestClose();
      continue;
    }
    if (isEnter(key)) {
      if (pathAnswer_->text().empty()) continue;
      chosen = {FileChoice::Outcome::chosen, absolutePath(pathAnswer_->text())};
      break;
    }
    if (isCharacter(key, kEscape)) {
      if (terminal_->escapeIsAlone()) break;
      continue;
    }
    if (isCharacter(key, kCtrlC)) {
      requestClose();
      break;
    }
    editLine(&*pathAnswer_, key);
  }
  pathAnswer_.reset();
  redraw();
  return chosen;
}

std::time_t TerminalWindow::now() { return std::time(nullptr); }

bool TerminalWindow::editLine(LineEditor* editor, const KeyEvent& key) {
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
      default:
        return false;
    }
  }
  if (key.code == kBackspaceCtrlH || key.code == kDeleteChar) {
    editor->backspace();
    return true;
  }
  if (key.code < 0x20 || (key.code >= 0x80 && key.code < 0xA0)) return false;
  editor->insert(cp1251FromCodePoint(static_cast<char32_t>(key.code)));
  return true;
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
  if (command != 0) dialog->onCommand(command);
}

void TerminalWindow::handleKey(const KeyEvent& key, CZorvanDlg* dialog) {
  if (isFunction(key, KEY_RESIZE)) {
    redraw();
    return;
  }
  if (isCharacter(key, kCtrlC)) {
    requestClose();
    return;
  }
  if (menu_.isOpen()) {
    handleMenuKey(key, dialog);
    return;
  }
  if (opensMenu(key)) {
    menu_.open();
    redraw();
  } else if (isEnter(key)) {
    dialog->onCommand(kCommandSay);
  } else if (isCharacter(key, kEscape)) {
    if (terminal_->escapeIsAlone()) dialog->onCancel();
  } else if (editLine(&input_, key)) {
    redraw();
  }
}

void TerminalWindow::run(CZorvanDlg* dialog) {
  redraw();
  while (!ended_) {
    reapLaunchedPrograms();
    if (closeRequested()) {
      dialog->onCancel();
      continue;
    }
    const KeyEvent key = terminal_->readKey(kKeyPollMs);
    if (key.kind == KeyEvent::Kind::none) {
      if (terminal_->hungUp()) requestClose();
      continue;
    }
    handleKey(key, dialog);
  }
}

}  // namespace zorvan::tui
