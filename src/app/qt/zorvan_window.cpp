#include "app/qt/zorvan_window.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFileDialog>
#include <QFont>
#include <QFontMetrics>
#include <QIcon>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>
#include <QShortcut>
#include <QThread>
#include <QValidator>
#include <QWheelEvent>
#include <algorithm>
#include <functional>
#include <string_view>
#include <utility>

#include "app/common/editor_session.h"
#include "app/common/input_hint.h"
#include "app/common/launch_path.h"
#include "app/common/look.h"
#include "app/common/paste.h"
#include "app/qt/close_signals.h"
#include "app/qt/editor_dialog.h"
#include "app/qt/pane_lines.h"
#include "app/qt/qt_text.h"
#include "app/qt/static_text.h"
#include "app/qt/teach_dialog.h"
#include "app/qt/why_dialog.h"
#include "core/pane.h"
#include "dialogue/menu.h"
#include "dialogue/teaching_hint.h"

namespace zorvan::qt {
namespace {

using namespace zorvan::literals;

QColor qtColour(Rgb colour) { return QColor(colour.red, colour.green, colour.blue); }

QIcon zorvanIcon() {
  QIcon icon;
  for (const char* file :
       {":/icons/zorvan-16.png", ":/icons/zorvan-32.png", ":/icons/zorvan-48.png"}) {
    icon.addFile(QString::fromLatin1(file));
  }
  return icon;
}

// The input box holds one line: a text of several lines that reaches it (a
// paste, a drop) is joined into one by the rule every front end uses. The
// box's length limit has already cut it.
class OneLine : public QValidator {
 public:
  using QValidator::QValidator;

  State validate(QString& input, int& position) const override {
    LineJoiner joiner;
    QString line;
    line.reserve(input.size());
    int newPosition = position;
    for (qsizetype i = 0; i < input.size(); ++i) {
      const std::optional<char32_t> c = joiner.take(input[i].unicode());
      if (c) {
        line.append(QChar(static_cast<char16_t>(*c)));
      } else if (i < position) {
        --newPosition;
      }
    }
    if (line == input) return Acceptable;
    input = line;
    position = newPosition;
    return Acceptable;
  }
};

StaticText* makeStaticText(QWidget* parent, const char* name, StaticText::Layout layout) {
  auto* text = new StaticText(layout, parent);
  text->setObjectName(QString::fromLatin1(name));
  return text;
}

}  // namespace

ZorvanWindow::ZorvanWindow(std::string programFolder, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                          Qt::WindowCloseButtonHint),
      dialogue_(&state_, this) {
  auto* closeSignals = new CloseSignals(this);
  connect(closeSignals, &CloseSignals::closeRequested, this, [this] { closeOnSignal(); });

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
  dialogue_.onInitDialog(programFolder);
  applyZoom(loadZoom(state_));
  showTeachingHint();
  showChecks();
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
      QMenu* menu = menuBar_->addMenu(toQt(item.text));
      buildMenu(menu, item);
      // Queued: the menu bar takes the keyboard after the menu has hidden.
      connect(
          menu, &QMenu::aboutToHide, this, [this, menu] { menuClosed(menu); },
          Qt::QueuedConnection);
    }
  }

  const WindowDesign& inUnits = kDesignInDialogUnits;
  const int width = dialogX(units_, inUnits.clientWidth);
  int top = menuBar_->heightForWidth(width);
  if (top <= 0) top = menuBar_->sizeHint().height();
  menuBar_->setGeometry(0, 0, width, top);
  const auto place = [&](QWidget* control, const Rect& r) {
    control->setGeometry(dialogRect(units_, r.x, r.y, r.width, r.height).translated(0, top));
  };

  pane_ = new PaneLines(this);
  pane_->setObjectName(QString::fromLatin1(kPaneName));
  place(pane_, inUnits.pane);
  // Drawn over the pane in its place and colours while scrolled back; the
  // pane itself never changes for it.
  earlier_ = new PaneLines(this);
  earlier_->setObjectName(QString::fromLatin1(kEarlierName));
  place(earlier_, inUnits.pane);
  earlier_->hide();
  pane_->installEventFilter(this);
  earlier_->installEventFilter(this);

  status_ = makeStaticText(this, kStatusName, StaticText::Layout::centredLine);
  place(status_, inUnits.status);

  input_ = new QLineEdit(this);
  input_->setObjectName(QString::fromLatin1(kInputName));
  input_->setMaxLength(kInputMaxLength);
  input_->setValidator(new OneLine(input_));
  input_->installEventFilter(this);
  // An edited phrase is the person's own text now: Up starts from it.
  connect(input_, &QLineEdit::textEdited, this, [this] { recall_.stopWalking(); });
  place(input_, inUnits.input);

  sayButton_ = new QPushButton(toQt("Сказать"_cp), this);
  sayButton_->setObjectName(QString::fromLatin1(kSayButtonName));
  sayButton_->setDefault(true);
  sayButton_->setFlat(true);
  place(sayButton_, kSayButtonInDialogUnits);
  // Hidden, the dialog does not press it on Return as well: Enter in the
  // input box presses it, once.
  sayButton_->hide();
  connect(sayButton_, &QPushButton::clicked, this, [this] { runCommand(kCommandSay); });
  connect(input_, &QLineEdit::returnPressed, sayButton_, &QPushButton::click);

  // The design's size is the smallest and the default; a larger window
  // gives the pane the room.
  const auto rect = [&](const Rect& r) {
    const QRect pixels = dialogRect(units_, r.x, r.y, r.width, r.height);
    return Rect{pixels.x(), pixels.y(), pixels.width(), pixels.height()};
  };
  design_ = {rect(inUnits.pane), rect(inUnits.status), rect(inUnits.input), width,
             dialogY(units_, inUnits.clientHeight)};
  setMinimumSize(width, top + design_.clientHeight);
  resize(width, top + design_.clientHeight);
  setTabOrder(input_, sayButton_);

  // Ctrl+plus, Ctrl+minus and Ctrl+0 change the font size (Ctrl+= as well,
  // where plus needs Shift).
  const auto zoomKey = [this](const QKeySequence& key, const std::function<int()>& to) {
    auto* shortcut = new QShortcut(key, this);
    connect(shortcut, &QShortcut::activated, this, [this, to] { changeZoom(to()); });
  };
  zoomKey(QKeySequence::ZoomIn, [this] { return zoomIn(zoom_); });
  zoomKey(QKeySequence(Qt::CTRL | Qt::Key_Equal), [this] { return zoomIn(zoom_); });
  zoomKey(QKeySequence::ZoomOut, [this] { return zoomOut(zoom_); });
  zoomKey(QKeySequence(Qt::CTRL | Qt::Key_0), [] { return kDesignZoom; });
}

void ZorvanWindow::buildMenu(QMenu* menu, const MenuItem& item) {
  for (const MenuItem& child : item.items) {
    if (!child.items.empty()) {
      buildMenu(menu->addMenu(toQt(child.text)), child);
      continue;
    }
    QAction* action = menu->addAction(toQt(child.text));
    connect(action, &QAction::triggered, this, [this, id = child.command] { runCommand(id); });
    const std::string_view key = menuShortcut(child.command);
    if (!key.empty()) {
      action->setShortcut(
          QKeySequence(QString::fromLatin1(key.data(), static_cast<qsizetype>(key.size()))));
    }
    if (child.checkable) {
      action->setCheckable(true);
      checkable_.push_back({action, child.command});
    }
  }
}

void ZorvanWindow::showChecks() {
  for (const CheckableItem& item : checkable_) {
    item.action->setChecked(menuItemChecked(dialogue_.state(), item.command));
  }
}

void ZorvanWindow::menuClosed(const QMenu* menu) {
  if (QApplication::activePopupWidget() != nullptr || QApplication::activeModalWidget() != this) {
    return;
  }
  // After Escape the bar keeps the closed menu's item lit and the keyboard.
  const QAction* lit = menuBar_->activeAction();
  if (lit != nullptr && lit != menu->menuAction()) return;
  // The menu bar lets go of the keyboard as it loses the focus.
  focusInput();
}

void ZorvanWindow::applyColours() {
  // Light grey on brown for the window and every control in it.
  QPalette colours = palette();
  for (QPalette::ColorRole role :
       {QPalette::Window, QPalette::Base, QPalette::AlternateBase, QPalette::Button}) {
    colours.setColor(role, qtColour(kBackground));
  }
  // The input box's hint as readable as its text.
  for (QPalette::ColorRole role :
       {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::PlaceholderText}) {
    colours.setColor(role, qtColour(kForeground));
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
  launcher_.reap();
  if (commandId == kCommandSay) {
    showNewest();
    recall_.remember(input_->text().toStdString());
  }
  ++commandDepth_;
  // The editor and «Почему?» are this window's own views, not the dialogue's
  // commands.
  if (commandId == kCommandEditBase) {
    openEditor({});
  } else if (commandId == kCommandWhy) {
    openWhy();
  } else if (commandId == kCommandWhatToTeach) {
    openWhatToTeach();
  } else {
    dialogue_.onCommand(commandId);
  }
  --commandDepth_;
  // After the command: the stage can change after its last refresh.
  showTeachingHint();
  showChecks();
  if (commandDepth_ == 0 && ended_) finish();
}

void ZorvanWindow::openEditor(const std::string& record) {
  EditorDialog editor(&state_, &dialogue_.editHistory(), this);
  if (!record.empty()) editor.selectRecord(record);
  editor.exec();
  if (editor.leftForWhatToTeach() && !ended_) {
    openWhatToTeach();
    return;
  }
  focusInput();
}

void ZorvanWindow::openWhatToTeach() {
  TeachDialog teach(&state_, this);
  const bool open = teach.exec() == QDialog::Accepted && !ended_ && teach.editorRecord();
  if (!open) {
    focusInput();
    return;
  }
  EditorDialog editor(&state_, &dialogue_.editHistory(), this);
  editor.startNewRecord(teach.editorRecord()->answer, teach.editorRecord()->questions);
  editor.exec();
  if (editor.leftForWhatToTeach() && !ended_) {
    openWhatToTeach();
    return;
  }
  focusInput();
}

void ZorvanWindow::openWhy() {
  WhyDialog why(whyView(&state_), this);
  const bool open = why.exec() == QDialog::Accepted && !ended_;
  if (open) {
    openEditor(why.chosenRecord());
  } else {
    focusInput();
  }
}

void ZorvanWindow::showTeachingHint() {
  const QFontMetrics metrics = input_->fontMetrics();
  const std::string hint = fitHint(
      hintRoom(input_->contentsRect().width(), metrics.averageCharWidth()),
      [this](std::size_t columns) { return teachingHint(state_, columns); },
      [&metrics](std::string_view text) { return metrics.horizontalAdvance(toQt(text)); });
  input_->setPlaceholderText(toQt(hint));
}

void ZorvanWindow::refresh(const Controls& controls) {
  paneText_ = controls.displayText;
  statusText_ = controls.statusText;
  input_->setText(toQt(controls.inputText));
  pane_->setText(toQt(paneText_));
  // A new pane text brings the view back to its newest lines.
  conversation_.show(controls.logBuffer, controls.displayText, state_.learningMode == 1);
  fitConversation();
  showConversation();
  status_->setText(toQt(statusText_));
  // Painted now, not when control returns to the event loop: the dialogue
  // may block right after (the farewell before closing, "Запускаю...").
  pane_->repaint();
  status_->repaint();
  input_->repaint();
}

void ZorvanWindow::readControls(Controls* controls) {
  controls->inputText = fromQt(input_->text());
  controls->displayText = paneText_;
  controls->statusText = statusText_;
}

void ZorvanWindow::focusInput() { input_->setFocus(Qt::OtherFocusReason); }

void ZorvanWindow::setCaption(const std::string& caption) { setWindowTitle(toQt(caption)); }

void ZorvanWindow::endDialog() { done(QDialog::Rejected); }

void ZorvanWindow::wait(int milliseconds) {
  QThread::msleep(static_cast<unsigned long>(milliseconds));
}

bool ZorvanWindow::launchFile(const std::string& file, const std::string& folder) {
  return launcher_.launch(file, folder, state_.programFolder);
}

FileChoice ZorvanWindow::chooseFileToLaunch() {
  QFileDialog dialog(nullptr);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // Any name is taken, as typed: one that names no file fails when launched.
  dialog.setFileMode(QFileDialog::AnyFile);
  // The dialog shows only the description, "(*.*)" included, and matches
  // every file with "*": here "*.*" would hide the files without a dot in
  // their name, most programs among them.
  dialog.setNameFilter(toQt(launch_choice::kTitle) + QStringLiteral(" (*)"));
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  if (dialog.exec() != QDialog::Accepted) return {};
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return {};
  const QString path = QDir::toNativeSeparators(chosen.first());
  if (!isStorableLaunchPath(path.toStdString())) {
    QMessageBox::warning(this, windowTitle(),
                         QString::fromUtf8(kUnstorablePathMessage.data(),
                                           static_cast<qsizetype>(kUnstorablePathMessage.size())));
    return {FileChoice::Outcome::refused, {}};
  }
  return {FileChoice::Outcome::chosen, fromQt(path)};
}

std::time_t ZorvanWindow::now() { return std::time(nullptr); }

void ZorvanWindow::closeOnSignal() {
  if (ended_) return;
  // A file dialog or a message over the window is cancelled first, so the
  // command that opened it returns and the window can close.
  QWidget* previous = nullptr;
  while (QWidget* modal = QApplication::activeModalWidget()) {
    auto* dialog = qobject_cast<QDialog*>(modal);
    if (modal == this || modal == previous || dialog == nullptr) break;
    dialog->reject();
    previous = modal;
  }
  reject();
}

bool ZorvanWindow::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == pane_ || watched == earlier_) && event->type() == QEvent::Wheel) {
    scrollByWheel(static_cast<QWheelEvent*>(event));
    return true;
  }
  if (watched != input_ || event->type() != QEvent::KeyPress) {
    return QDialog::eventFilter(watched, event);
  }
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->modifiers() & ~Qt::KeypadModifier) return false;
  switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
      recallPhrase(key->key() == Qt::Key_Up);
      return true;
    case Qt::Key_PageUp:
      pressConversation(PaneKey::pageUp);
      return true;
    case Qt::Key_PageDown:
      pressConversation(PaneKey::pageDown);
      return true;
    case Qt::Key_Home:
      // In the scrolled view Home goes to the first line; else the box
      // moves its cursor.
      if (!showingEarlier()) return false;
      pressConversation(PaneKey::home);
      return true;
    case Qt::Key_End:
      // The box moves its cursor to the end as well.
      showNewest();
      return false;
    default:
      return false;
  }
}

void ZorvanWindow::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  layOutControls();
}

void ZorvanWindow::layOutControls() {
  if (pane_ == nullptr) return;
  const int top = menuBar_->geometry().bottom() + 1;
  menuBar_->setGeometry(0, 0, width(), menuBar_->height());
  const WindowLayout layout = layOutWindow(design_, width(), height() - top, zoom_);
  const auto place = [top](QWidget* control, const Rect& r) {
    control->setGeometry(r.x, r.y + top, r.width, r.height);
  };
  place(pane_, layout.pane);
  place(earlier_, layout.pane);
  place(status_, layout.status);
  place(input_, layout.input);
  fitConversation();
  showConversation();
  // The hint is fitted to the box's width.
  showTeachingHint();
}

void ZorvanWindow::applyZoom(int percent) {
  zoom_ = nearestZoom(percent);
  for (QWidget* control : {static_cast<QWidget*>(pane_), static_cast<QWidget*>(earlier_),
                           static_cast<QWidget*>(status_), static_cast<QWidget*>(input_)}) {
    QFont scaled = font();
    scaled.setPointSizeF(font().pointSizeF() * zoom_ / 100.0);
    control->setFont(scaled);
  }
  layOutControls();
}

void ZorvanWindow::changeZoom(int percent) {
  if (nearestZoom(percent) == zoom_) return;
  applyZoom(percent);
  keepZoom(&state_, this, zoom_);
}

void ZorvanWindow::scrollByWheel(QWheelEvent* event) {
  if (event->modifiers() & Qt::ControlModifier) {
    // Ctrl+wheel: a size a notch, away from the person larger.
    const int notches = event->angleDelta().y() / kWheelDelta;
    int percent = zoom_;
    for (int i = 0; i < notches; ++i) percent = zoomIn(percent);
    for (int i = 0; i > notches; --i) percent = zoomOut(percent);
    changeZoom(percent);
    event->accept();
    return;
  }
  fitConversation();
  if (conversation_.wheel(event->angleDelta().y())) showConversation();
  event->accept();
}

void ZorvanWindow::recallPhrase(bool older) {
  const std::optional<std::string> phrase =
      older ? recall_.older(input_->text().toStdString()) : recall_.newer();
  if (!phrase) return;
  input_->setText(QString::fromStdString(*phrase));
  input_->end(false);
}

bool ZorvanWindow::showingEarlier() const { return earlier_->isVisible(); }

void ZorvanWindow::scrollConversation(long lines) {
  fitConversation();
  if (conversation_.scrollBy(lines)) showConversation();
}

void ZorvanWindow::pressConversation(PaneKey key) {
  fitConversation();
  if (conversation_.press(key)) showConversation();
}

void ZorvanWindow::fitConversation() {
  const QSize size = pane_->contentsRect().size();
  const QString font = pane_->font().toString();
  if (size == laidOutSize_ && font == laidOutFont_) return;
  laidOutSize_ = size;
  laidOutFont_ = font;
  conversation_.setLayout(pane_->lineFit(), static_cast<std::size_t>(pane_->linesShown()));
}

void ZorvanWindow::showConversation() {
  // The pane shows the newest lines; while scrolled back, the earlier
  // conversation is drawn over it in its place.
  pane_->setLines(conversation_.linesAt(0));
  if (!conversation_.scrolled()) {
    earlier_->hide();
    earlier_->setLines({});
    return;
  }
  earlier_->setLines(conversation_.lines());
  earlier_->show();
  earlier_->raise();
}

void ZorvanWindow::showNewest() {
  conversation_.press(PaneKey::end);
  if (earlier_ != nullptr && earlier_->isVisible()) showConversation();
}

}  // namespace zorvan::qt
