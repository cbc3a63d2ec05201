#include "app/qt/zorvan_window.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFileDialog>
#include <QFont>
#include <QFontMetrics>
#include <QIcon>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QPushButton>
#include <QThread>
#include <string_view>
#include <utility>

#include "app/qt/launch.h"
#include "app/qt/qt_text.h"
#include "app/qt/static_text.h"
#include "core/pane.h"
#include "core/program_folder.h"
#include "dialogue/menu.h"

namespace zorvan::qt {
namespace {

using namespace zorvan::literals;

const QColor kBackground(134, 62, 34);
const QColor kForeground(200, 200, 200);

// The file dialog shows only the description, "(*.*)" included, and matches
// every file with "*": here "*.*" would hide the files without a dot in their
// name, most programs among them.
constexpr std::string_view kLaunchFilter = "Выберите запускаемый файл (*.*) (*)"_cp;

// The window's size and the controls' rectangles, in dialog units.
constexpr int kClientWidth = 333;
constexpr int kClientHeight = 266;
struct ControlRect {
  int x, y, width, height;
};
constexpr ControlRect kPaneRect = {3, 3, 328, 224};
constexpr ControlRect kStatusRect = {3, 230, 328, 16};
constexpr ControlRect kInputRect = {3, 250, 328, 13};
// One unit square and outside the client area: never seen.
constexpr ControlRect kSayButtonRect = {-3, -3, 1, 1};

QIcon zorvanIcon() {
  QIcon icon;
  for (const char* file :
       {":/icons/zorvan-16.png", ":/icons/zorvan-32.png", ":/icons/zorvan-48.png"}) {
    icon.addFile(QString::fromLatin1(file));
  }
  return icon;
}

StaticText* makeStaticText(QWidget* parent, const char* name, StaticText::Layout layout) {
  auto* text = new StaticText(layout, parent);
  text->setObjectName(QString::fromLatin1(name));
  return text;
}

}  // namespace

ZorvanWindow::ZorvanWindow(std::string commandLine, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      dialogue_(&state_, this) {
  setModal(true);
  // The layout is measured in units of this font, whichever face stands in
  // for it where it is not installed.
  QFont font(QStringLiteral("MS Sans Serif"), 10);
  font.setStyleHint(QFont::SansSerif);
  setFont(font);
  units_ = dialogBaseUnits(QFontMetrics(font));

  buildControls();
  setWindowTitle(toQt(kCaption));
  refresh(state_);
  applyColours();
  setWindowIcon(zorvanIcon());
  // The program's own folder under its real name, whatever characters it
  // holds, when the command line names it (as it does when the program is
  // started); otherwise the folder the command line names.
  const std::string namedFolder = deriveProgramFolder(commandLine);
  const std::string ownFolder = executableFolder();
  dialogue_.onInitDialog(utf8ToCp1251(ownFolder) == namedFolder ? ownFolder
                                                                : cp1251ToUtf8(namedFolder));
}

ZorvanWindow::~ZorvanWindow() { finish(); }

void ZorvanWindow::buildControls() {
  menuBar_ = new QMenuBar(this);
  // The menu bar is the window's own, in the desktop's menu font and colours,
  // never moved into a global menu: the layout below counts its height.
  menuBar_->setNativeMenuBar(false);
  menuBar_->setFont(QApplication::font(menuBar_));
  for (const MenuItem& item : menuBar()) {
    if (item.items.empty()) {
      QAction* action = menuBar_->addAction(toQt(item.text));
      connect(action, &QAction::triggered, this, [this, id = item.command] { runCommand(id); });
    } else {
      buildMenu(menuBar_->addMenu(toQt(item.text)), item);
    }
  }

  const int width = dialogX(units_, kClientWidth);
  int top = menuBar_->heightForWidth(width);
  if (top <= 0) top = menuBar_->sizeHint().height();
  menuBar_->setGeometry(0, 0, width, top);
  const auto place = [&](QWidget* control, const ControlRect& r) {
    control->setGeometry(dialogRect(units_, r.x, r.y, r.width, r.height).translated(0, top));
  };

  pane_ = makeStaticText(this, kPaneName, StaticText::Layout::wrappedFromTopLeft);
  place(pane_, kPaneRect);

  status_ = makeStaticText(this, kStatusName, StaticText::Layout::centredLine);
  place(status_, kStatusRect);

  input_ = new QLineEdit(this);
  input_->setObjectName(QString::fromLatin1(kInputName));
  input_->setMaxLength(kInputMaxLength);
  place(input_, kInputRect);

  sayButton_ = new QPushButton(toQt("Сказать"_cp), this);
  sayButton_->setObjectName(QString::fromLatin1(kSayButtonName));
  sayButton_->setDefault(true);
  sayButton_->setFlat(true);
  place(sayButton_, kSayButtonRect);
  // Hidden, the dialog does not press it on Return as well: Enter in the
  // input box presses it, once.
  sayButton_->hide();
  connect(sayButton_, &QPushButton::clicked, this, [this] { runCommand(kCommandSay); });
  connect(input_, &QLineEdit::returnPressed, sayButton_, &QPushButton::click);

  setFixedSize(width, top + dialogY(units_, kClientHeight));
  setTabOrder(input_, sayButton_);
}

void ZorvanWindow::buildMenu(QMenu* menu, const MenuItem& item) {
  for (const MenuItem& child : item.items) {
    if (!child.items.empty()) {
      buildMenu(menu->addMenu(toQt(child.text)), child);
      continue;
    }
    QAction* action = menu->addAction(toQt(child.text));
    connect(action, &QAction::triggered, this, [this, id = child.command] { runCommand(id); });
  }
}

void ZorvanWindow::applyColours() {
  // Light grey on brown for the window and every control in it.
  QPalette colours = palette();
  for (QPalette::ColorRole role :
       {QPalette::Window, QPalette::Base, QPalette::AlternateBase, QPalette::Button}) {
    colours.setColor(role, kBackground);
  }
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    colours.setColor(role, kForeground);
  }
  setPalette(colours);

  // The menu bar keeps the desktop's colours: every role is set explicitly,
  // so none is taken from the window.
  const QPalette desktop = QApplication::palette(menuBar_);
  QPalette menuColours;
  for (int group = 0; group < QPalette::NColorGroups; ++group) {
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
      const auto g = static_cast<QPalette::ColorGroup>(group);
      const auto r = static_cast<QPalette::ColorRole>(role);
      menuColours.setBrush(g, r, desktop.brush(g, r));
    }
  }
  menuBar_->setPalette(menuColours);
}

void ZorvanWindow::finish() { dialogue_.onDestroy(); }

void ZorvanWindow::accept() {}

void ZorvanWindow::reject() { dialogue_.onCancel(); }

void ZorvanWindow::done(int result) {
  QDialog::done(result);
  ended_ = true;
  if (commandDepth_ == 0) finish();
}

void ZorvanWindow::runCommand(int commandId) {
  ++commandDepth_;
  dialogue_.onCommand(commandId);
  --commandDepth_;
  if (commandDepth_ == 0 && ended_) finish();
}

void ZorvanWindow::refresh(const ChatState& state) {
  paneText_ = state.displayText;
  statusText_ = state.statusText;
  input_->setText(toQt(state.inputText));
  pane_->setText(toQt(paneText_));
  status_->setText(toQt(statusText_));
  // Painted now, not when control returns to the event loop: the dialogue
  // may block right after (the farewell before closing, "Запускаю...").
  pane_->repaint();
  status_->repaint();
  input_->repaint();
}

void ZorvanWindow::readControls(ChatState* state) {
  state->inputText = fromQt(input_->text());
  state->displayText = paneText_;
  state->statusText = statusText_;
}

void ZorvanWindow::focusInput() { input_->setFocus(Qt::OtherFocusReason); }

void ZorvanWindow::setCaption(const std::string& caption) { setWindowTitle(toQt(caption)); }

void ZorvanWindow::endDialog() { done(QDialog::Rejected); }

void ZorvanWindow::wait(int milliseconds) {
  QThread::msleep(static_cast<unsigned long>(milliseconds));
}

bool ZorvanWindow::launchFile(const std::string& file, const std::string& folder) {
  return qt::launchFile(toQt(file), toQt(folder));
}

FileChoice ZorvanWindow::chooseFileToLaunch() {
  QFileDialog dialog(nullptr);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // Any name is taken, as typed: one that names no file fails when launched.
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter(toQt(kLaunchFilter));
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  if (dialog.exec() != QDialog::Accepted) return {};
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return {};
  return {FileChoice::Outcome::chosen, fromQt(QDir::toNativeSeparators(chosen.first()))};
}

std::time_t ZorvanWindow::now() { return std::time(nullptr); }

}  // namespace zorvan::qt
