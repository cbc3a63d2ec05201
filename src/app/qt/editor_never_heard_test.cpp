// A record the bot would never give, in the window's knowledge editor on
// Qt's offscreen platform: added for a question the base asks with a full
// stop, the editor says which record always answers instead and offers its
// set; Да joins it, and the conversation then gives the new answer.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <ctime>
#include <functional>
#include <memory>

#include "app/qt/editor_dialog.h"
#include "app/qt/modal_answerer.h"
#include "app/qt/pane_lines.h"
#include "app/qt/qt_text.h"
#include "app/qt/zorvan_window.h"

namespace zorvan::qt {

// Two records parted by CR LF, with no break after the last, so a record added at the end brings
// its own "\r\n" in front. The first question ends in a full stop, and the question typed in
// addCatRecord() does not; both tests turn on that one character.
const char* const kBase =
    "!Котики — это прекрасно!#Ты любишь кошек.\r\n"
    "!Гав!#собака";

class EditorNeverHeardTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> folder_;
  std::unique_ptr<ZorvanWindow> window_;

  // Reads the base from disk as raw bytes, so a comparison sees what was really saved, CR LF
  // included. A base that cannot be opened gives a text that shows up in the failed comparison.
  QByteArray baseBytes() const {
    QFile file(folder_->filePath("Baza.bzk"));
    if (!file.open(QIODevice::ReadOnly)) return "<missing>";
    return file.readAll();
  }
  static QByteArray cp(const QString& text) { return QByteArray::fromStdString(fromQt(text)); }

  PaneLines* pane() const { return window_->findChild<PaneLines*>(kPaneName); }
  QLineEdit* input() const { return window_->findChild<QLineEdit*>(kInputName); }
  // One closing line break is dropped first, or the last line would come out empty: "a\nb\n" gives
  // "b". With no break left, lastIndexOf() returns -1 and mid(0) is the whole text.
  QString lastPaneLine() const {
    QString text = pane()->text();
    if (text.endsWith('\n')) text.chop(1);
    return text.mid(text.lastIndexOf('\n') + 1);
  }
  static void activate(QWidget* dialog) {
    dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dialog));
  }
  // Each event carries the character itself as its text, so Cyrillic letters arrive without
  // needing a key code of their own.
  static void type(QWidget* control, const QString& text) {
    for (const uint codePoint : text.toUcs4()) {
      QTest::sendKeyEvent(QTest::Click, control, Qt::Key_unknown,
                          QString::fromUcs4(reinterpret_cast<const char32_t*>(&codePoint), 1),
                          Qt::NoModifier);
    }
  }
  void say(const QString& text) {
    type(input(), text);
    QTest::keyClick(input(), Qt::Key_Return);
  }
  template <class Control>
  static Control* control(QWidget* dialog, const char* name) {
    auto* found = dialog->findChild<Control*>(QString::fromLatin1(name));
    // Callers use the result without a check, so a missing control ends the whole test program
    // here.
    if (found == nullptr) qFatal("no control %s", name);
    return found;
  }
  static void click(QWidget* dialog, const char* button) {
    QTest::mouseClick(control<QPushButton>(dialog, button), Qt::LeftButton);
  }
  // Presses key in the conversation and gives each dialog it opens to
  // steps, run from that dialog's own event loop.
  void press(Qt::Key key, const std::function<void(QWidget*)>& steps) {
    ModalAnswerer answerer(window_.get(), [&steps](QWidget* modal) {
      // The zero timer lets the answerer's poll() return before the steps run. Its timer can then
      // go on to find a second dialog that opens while a step of the first is still waiting.
      QTimer::singleShot(0, modal, [&steps, modal] {
        activate(modal);
        steps(modal);
      });
    });
    QTest::keyClick(input(), key);
    QVERIFY2(answerer.failure().isEmpty(), qPrintable(answerer.failure()));
  }
  // Says the phrase until the answer is given; the random pick draws by
  // the time in seconds, so each try waits for the next second.
  bool givenInTime(const QString& phrase, const QString& answer) {
    for (int tries = 0; tries < 60; ++tries) {
      // Read before speaking, so if the second turns over during say(), the wait below ends at
      // once.
      const std::time_t second = std::time(nullptr);
      say(phrase);
      if (lastPaneLine() == " Гомбрик:   " + answer) return true;
      if (!QTest::qWaitFor([second] { return std::time(nullptr) != second; }, 2000)) return false;
    }
    return false;
  }

  // Pressing F4 brings the editor, and the save click inside it brings the message box, so the
  // lambda is entered a second time while its first run waits in that click. The text of each box
  // is added to questions, which lets the caller check how often it was asked. A failed check
  // leaves only the lambda, with its dialog still open; the answerer then rejects the dialog after
  // its time limit.
  void addCatRecord(QMessageBox::StandardButton joinAnswer, QStringList* questions) {
    press(Qt::Key_F4, [&](QWidget* modal) {
      if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        *questions << box->text();
        QCOMPARE(box->defaultButton(), box->button(QMessageBox::Yes));
        box->button(joinAnswer)->click();
        return;
      }
      click(modal, kEditorAddName);
      type(control<QLineEdit>(modal, kEditorAnswerName), "Мурр!");
      type(control<QPlainTextEdit>(modal, kEditorQuestionsName), "Ты любишь кошек");
      click(modal, kEditorSaveName);
      activate(modal);
      const QString message = control<QLabel>(modal, kEditorMessageName)->text();
      if (joinAnswer == QMessageBox::Yes) {
        QCOMPARE(message,
                 QString("Запись поставлена в набор: ответ на этот вопрос бот выбирает из них "
                         "случайно."));
        // Typed without the full stop, the question now has it: joining the set gave the record
        // the other record's exact question text.
        QCOMPARE(control<QPlainTextEdit>(modal, kEditorQuestionsName)->toPlainText(),
                 QString("Ты любишь кошек."));
      } else {
        QVERIFY2(message.contains("всегда отвечает запись «Котики — это прекрасно!»"),
                 qPrintable(message));
      }
      click(modal, kEditorCloseName);
    });
  }

 private slots:
  // Qt Test runs this before each test function, so each starts from a fresh base. The file is
  // closed, and so fully written, before the window is built on its folder.
  void init() {
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    QFile file(folder_->filePath("Baza.bzk"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(cp(kBase));
    file.close();
    window_ = std::make_unique<ZorvanWindow>(QFile::encodeName(folder_->path()).toStdString());
    window_->show();
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
  }

  void cleanup() {
    // The window goes while its folder still exists; destroying the QTemporaryDir then removes the
    // folder and the base in it.
    window_.reset();
    folder_.reset();
  }

  void aNeverHeardRecordJoinsTheSetAndIsThenGiven() {
    QStringList questions;
    addCatRecord(QMessageBox::Yes, &questions);
    QCOMPARE(questions,
             QStringList{"Запись добавлена в базу. На этот вопрос всегда отвечает запись «Котики — "
                         "это прекрасно!».\n\nПоставить запись в набор записи «Котики — это "
                         "прекрасно!» (тот же текст вопроса), чтобы бот выбирал ответ из них "
                         "случайно?"});
    QCOMPARE(baseBytes(), cp(QString(kBase) + "\r\n!Мурр!#Ты любишь кошек."));
    // Both records of the set can now answer, so a single try would not be enough.
    QVERIFY(givenInTime("ты любишь кошек", "Мурр!"));
  }

  void declinedTheRecordStaysAsSaved() {
    QStringList questions;
    addCatRecord(QMessageBox::No, &questions);
    QCOMPARE(questions.size(), 1);
    // After a No the record stays in the file, its question as typed, without the full stop.
    QCOMPARE(baseBytes(), cp(QString(kBase) + "\r\n!Мурр!#Ты любишь кошек"));
    say("ты любишь кошек");
    QCOMPARE(lastPaneLine(), QString(" Гомбрик:   Котики — это прекрасно!"));
  }
};

}  // namespace zorvan::qt

// The Q_OBJECT class is defined in this .cpp, so moc's output must be included after it.
QTEST_MAIN(zorvan::qt::EditorNeverHeardTest)
#include "editor_never_heard_test.moc"
