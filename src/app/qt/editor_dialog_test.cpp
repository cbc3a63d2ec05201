// The knowledge editor and «Почему такой ответ?» in the window, on Qt's
// offscreen platform, driven as a person drives them: F4 and F3 in the
// conversation, typing, clicking rows and buttons, Delete and Ctrl+Z. Each
// test runs the window in a throwaway program folder and checks the base's
// bytes there. Every dialog is answered through ModalAnswerer, so a fault
// fails the test instead of hanging it.
#include "app/qt/editor_dialog.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <map>
#include <memory>

#include "app/qt/modal_answerer.h"
#include "app/qt/pane_lines.h"
#include "app/qt/qt_text.h"
#include "app/qt/static_text.h"
#include "app/qt/teach_dialog.h"
#include "app/qt/why_dialog.h"
#include "app/qt/zorvan_window.h"
#include "edit/record_rules.h"

namespace zorvan::qt {

// Two records ask the same question: a random set of two.
const char* const kBase =
    "!Привет, человек!#привет#здравствуй\r\n"
    "!Жёлтый и длинный.#жираф\r\n"
    "!Пятнистый.#жираф\r\n"
    "!Меня зовут Гомбрик.#как тебя зовут";

// Compared whole with the box's text, so a reworded question in the editor fails the tests that
// use it. It is built during static initialization from a UTF-8 literal, and the tests only read
// it.
const QString kUnsavedQuestion = "Правка этой записи не сохранена. Сохранить её?";

// Each test builds its own folder and window, then drives a dialog through press(), whose steps
// run inside the dialog's event loop. A QVERIFY or QCOMPARE that fails in a helper or lambda
// returns from that function alone: the test is marked failed, but its caller goes on. Lambdas
// therefore still need a path that closes their dialog, and results needed after press() are kept
// in locals outside it.
class EditorDialogTest : public QObject {
  Q_OBJECT

 private:
  // Declared before window_ so that, if both are left to the destructor, the window goes first and
  // the folder is removed after it. cleanup() keeps the same order.
  std::unique_ptr<QTemporaryDir> folder_;
  std::unique_ptr<ZorvanWindow> window_;

  QString path(const QString& name) const { return folder_->filePath(name); }
  QByteArray fileBytes(const QString& name) const {
    QFile file(path(name));
    // The marker keeps a file that cannot be opened distinct from an empty one: a comparison with
    // QByteArray() passes only when the file exists and holds nothing.
    if (!file.open(QIODevice::ReadOnly)) return "<missing>";
    return file.readAll();
  }
  // Every file of the program folder by name, with its bytes.
  std::map<QString, QByteArray> allFiles() const {
    std::map<QString, QByteArray> files;
    // Takes plain files directly in the folder; subfolders are not entered, and hidden files are
    // left out because QDir::Hidden is not asked for.
    for (const QString& name : QDir(folder_->path()).entryList(QDir::Files)) {
      files[name] = fileBytes(name);
    }
    return files;
  }
  // The names of the files made, changed or removed since `before`, but
  // `ignored`.
  QString changedFiles(const std::map<QString, QByteArray>& before,
                       const QString& ignored = {}) const {
    std::map<QString, QByteArray> now = allFiles();
    QStringList changed;
    // The first pass finds new names and differing bytes, the second finds names that are gone.
    // With a=1, b=2 before and b=3, c=4 now, the passes give b and c, then a, so the result is "b,
    // c, a". An empty string means nothing changed, and otherwise the names serve as the failure
    // text.
    for (const auto& [name, bytes] : now) {
      const auto was = before.find(name);
      if (name != ignored && (was == before.end() || was->second != bytes)) changed << name;
    }
    for (const auto& [name, bytes] : before) {
      if (now.count(name) == 0) changed << name;
    }
    return changed.join(", ");
  }
  // Expected texts are written here as UTF-8 literals while the base is kept in Windows-1251, so
  // both sides of a byte comparison have to be in that code page.
  static QByteArray cp(const QString& text) { return QByteArray::fromStdString(fromQt(text)); }

  // Kept out of init() because some tests must put a base, settings or proposals in the folder
  // before the window reads them, and one closes the window and starts it again on the same
  // folder. The wait matters because keyboard focus and shortcuts work only in an active window.
  void start() {
    window_ = std::make_unique<ZorvanWindow>(QFile::encodeName(folder_->path()).toStdString());
    window_->show();
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
  }

  // Looked up by object name at each call rather than kept in a member, so the pointer stays right
  // after a test destroys window_ and starts another.
  PaneLines* pane() const { return window_->findChild<PaneLines*>(kPaneName); }
  StaticText* status() const { return window_->findChild<StaticText*>(kStatusName); }
  QLineEdit* input() const { return window_->findChild<QLineEdit*>(kInputName); }
  QString lastPaneLine() const {
    QString text = pane()->text();
    // One closing line break is dropped first, or the last line would be the empty one after it:
    // "a\nb\n" becomes "a\nb" and gives "b". Without any line break lastIndexOf returns -1, and
    // mid(0) gives the whole text.
    if (text.endsWith('\n')) text.chop(1);
    return text.mid(text.lastIndexOf('\n') + 1);
  }

  static void activate(QWidget* dialog) {
    dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dialog));
  }

  // Types text key by key into a control (any script, not only Latin); a
  // line break is the Return key.
  static void type(QWidget* control, const QString& text) {
    // Going through UCS-4 sends a character outside the basic plane as one keystroke: U+1F992,
    // used below, is two UTF-16 units, and sending them separately would type two halves. The key
    // code is Key_unknown because the fields insert the text the event carries.
    for (const uint codePoint : text.toUcs4()) {
      // Return has to be a real key press, since it acts differently by control: it starts a new
      // line in the questions field, and in a one-line field it does what Enter does there, such
      // as teaching the answer.
      if (codePoint == '\n') {
        QTest::keyClick(control, Qt::Key_Return);
        continue;
      }
      QTest::sendKeyEvent(QTest::Click, control, Qt::Key_unknown,
                          QString::fromUcs4(reinterpret_cast<const char32_t*>(&codePoint), 1),
                          Qt::NoModifier);
    }
  }
  void say(const QString& text) {
    // The phrase is added to what the input line already holds, so a test that left something
    // typed there must clear the line before calling this.
    type(input(), text);
    QTest::keyClick(input(), Qt::Key_Return);
  }

  // Presses key in the conversation and gives each dialog it opens to steps,
  // run from that dialog's own event loop: a question the steps open is
  // given to steps in its turn. A dialog the steps leave open fails the test.
  void press(Qt::Key key, const std::function<void(QWidget*)>& steps) {
    // The answerer must live across the key click, because the dialogs open and run inside it.
    // steps is captured by reference, which holds since the caller's function object outlasts this
    // call.
    ModalAnswerer answerer(window_.get(), [&steps](QWidget* modal) {
      // The zero timer puts the steps off until the dialog's own event loop turns, when it is
      // shown and can be activated. Using modal as the context drops the call if the dialog is
      // destroyed before the timer fires.
      QTimer::singleShot(0, modal, [&steps, modal] {
        activate(modal);
        steps(modal);
      });
    });
    QTest::keyClick(input(), key);
    QVERIFY2(answerer.failure().isEmpty(), qPrintable(answerer.failure()));
  }

  template <class Control>
  static Control* control(QWidget* dialog, const char* name) {
    auto* found = dialog->findChild<Control*>(QString::fromLatin1(name));
    // QVERIFY cannot be used in a function that returns a value, so a missing control ends the
    // whole test program with its name instead of handing a null pointer to the caller.
    if (found == nullptr) qFatal("no control %s", name);
    return found;
  }
  static QTableView* list(QWidget* editor) { return control<QTableView>(editor, kEditorListName); }
  static QString message(QWidget* editor) {
    return control<QLabel>(editor, kEditorMessageName)->text();
  }
  static void click(QWidget* dialog, const char* button) {
    QTest::mouseClick(control<QPushButton>(dialog, button), Qt::LeftButton);
  }
  // The answers in the list, top to bottom.
  static QStringList answersListed(QWidget* editor) {
    QStringList answers;
    const QAbstractItemModel* model = list(editor)->model();
    for (int row = 0; row < model->rowCount(); ++row) {
      // Column 1 is the answer as the list shows it, with the likeness mark when there is one;
      // column 0 is the place in the set and column 2 the questions. Rows hidden by the search are
      // not in the model and so not here.
      answers << model->index(row, 1).data().toString();
    }
    return answers;
  }
  // The answer of the list's selected row, or "<none>".
  static QString selectedAnswer(QWidget* editor) {
    const QModelIndexList rows = list(editor)->selectionModel()->selectedRows(1);
    return rows.size() == 1 ? rows.first().data().toString() : QString("<none>");
  }
  // Clicks the row of the list that shows this answer.
  static void clickRow(QWidget* editor, const QString& answer) {
    QTableView* view = list(editor);
    // The match is on the shown text, so a row found by likeness must be named with its mark. Of
    // equal answers the first is clicked, and indexOf gives -1 when there is none, which the check
    // stops before an index is made from it.
    const int row = static_cast<int>(answersListed(editor).indexOf(answer));
    QVERIFY2(row >= 0, qPrintable("no row " + answer));
    const QModelIndex index = view->model()->index(row, 1);
    // Scrolled into view first: visualRect is in viewport coordinates, and for a row outside the
    // visible part its centre would not be a point one can click. The click goes to the viewport
    // because item views take their mouse events there.
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
  }
  // Replaces both text fields by typing, so the dialog sees real edits; each line break in
  // questions starts another question. An empty string sends no keys and just leaves the field
  // cleared. The directive check box is not touched.
  static void setForm(QWidget* editor, const QString& answer, const QString& questions) {
    auto* answerBox = control<QLineEdit>(editor, kEditorAnswerName);
    answerBox->clear();
    type(answerBox, answer);
    auto* questionsBox = control<QPlainTextEdit>(editor, kEditorQuestionsName);
    questionsBox->clear();
    type(questionsBox, questions);
  }

 private slots:
  // QtTest calls this before each test function and before each data row of one, so no row sees
  // the base another row wrote. The file is closed, and its bytes written out, when the local
  // QFile goes out of scope, before any test calls start().
  void init() {
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    QFile file(path("Baza.bzk"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(cp(kBase));
  }

  void cleanup() {
    // The window goes first because it works in the folder, which QTemporaryDir deletes on
    // destruction. QtTest runs this after a failed test too.
    window_.reset();
    folder_.reset();
  }

  void menuShowsTheKeysOfItsViews() {
    start();
    QMap<QString, QString> keys;
    for (QAction* menu : window_->findChild<QMenuBar*>()->actions()) {
      if (menu->menu() == nullptr) continue;
      for (QAction* item : menu->menu()->actions()) {
        if (!item->shortcut().isEmpty()) keys[item->text()] = item->shortcut().toString();
      }
    }
    // The whole map is compared, so a shortcut added to another menu item fails the test just as a
    // missing one does. Items without a shortcut were not collected.
    QCOMPARE(keys, (QMap<QString, QString>{{"Править базу...", "F4"},
                                           {"Почему такой ответ?", "F3"},
                                           {"Чему научить?", "F5"}}));
  }

  void searchSelectEditAndSaveThenTheBotAnswersSo() {
    start();
    say("привет");
    // A half-typed phrase is left in the input line on purpose: after the editor closes, the
    // conversation, the status line, this text and the focus must all be as they were before F4.
    type(input(), "как");
    const QString paneBefore = pane()->text();
    const QString statusBefore = status()->text();
    press(Qt::Key_F4, [&](QWidget* modal) {
      QCOMPARE(modal->windowTitle(), QString("Править базу"));
      auto* count = control<QLabel>(modal, kEditorCountName);
      QCOMPARE(count->text(), QString("4 из 4"));
      // The capital letter shows that case does not matter: the base has «жираф», as the question
      // of the second and third records, hence 2 of 4.
      type(control<QLineEdit>(modal, kEditorSearchName), "Жираф");
      QCOMPARE(count->text(), QString("2 из 4"));
      QCOMPARE(answersListed(modal), (QStringList{"Жёлтый и длинный.", "Пятнистый."}));
      const QAbstractItemModel* model = list(modal)->model();
      QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QString("Набор"));
      // Row 1 of the filtered list is the second of the two records that share «жираф», so its
      // place in the set is 2 of 2. Both the place and the row count from the set and the filter,
      // not from the base.
      QCOMPARE(model->index(1, 0).data().toString(), QString("2 из 2"));
      QCOMPARE(model->index(1, 2).data().toString(), QString("жираф"));

      clickRow(modal, "Пятнистый.");
      QCOMPARE(selectedAnswer(modal), QString("Пятнистый."));
      QCOMPARE(control<QLineEdit>(modal, kEditorAnswerName)->text(), QString("Пятнистый."));
      QCOMPARE(control<QPlainTextEdit>(modal, kEditorQuestionsName)->toPlainText(),
               QString("жираф"));
      QVERIFY(!control<QCheckBox>(modal, kEditorDirectiveName)->isChecked());

      // Two question lines become two # parts of one record, and the record keeps its third place
      // in the file. Its old question is gone, so this also takes it out of the set it shared.
      setForm(modal, "Пятнистый, как леопард.", "зебра\nкакая зебра");
      click(modal, kEditorSaveName);
      QCOMPARE(message(modal), QString("Сохранено в базе."));
      QCOMPARE(fileBytes("Baza.bzk"), cp("!Привет, человек!#привет#здравствуй\r\n"
                                         "!Жёлтый и длинный.#жираф\r\n"
                                         "!Пятнистый, как леопард.#зебра#какая зебра\r\n"
                                         "!Меня зовут Гомбрик.#как тебя зовут"));
      // The search no longer finds the edited record, but it stays in view,
      // selected, and the count says so.
      QCOMPARE(selectedAnswer(modal), QString("Пятнистый, как леопард."));
      QCOMPARE(count->text(), QString("2 из 4"));
      click(modal, kEditorCloseName);
    });
    QCOMPARE(pane()->text(), paneBefore);
    QCOMPARE(status()->text(), statusBefore);
    QCOMPARE(input()->text(), QString("как"));
    QCOMPARE(window_->focusWidget(), input());

    // Without this, say() would type after the «как» left above and send the two run together.
    input()->clear();
    // The answer comes in the same run, without a restart, so it shows that the save reached the
    // bot's memory as well as the file.
    say("какая зебра");
    QCOMPARE(lastPaneLine(), QString(" Гомбрик:   Пятнистый, как леопард."));
  }

  // The search forgives what the bot's second look forgives, and the rows it
  // finds that way are marked in the list, not in the form.
  void searchFindsByLikenessAndMarksThoseRows() {
    start();
    press(Qt::Key_F4, [&](QWidget* modal) {
      auto* count = control<QLabel>(modal, kEditorCountName);
      auto* search = control<QLineEdit>(modal, kEditorSearchName);
      // No record holds «жирафа», so the rows come by likeness and carry the mark. The next search
      // lacks one letter of «здравствуй»; the last one, «жираф», matches exactly and must show the
      // same two rows unmarked.
      type(search, "жирафа");
      QCOMPARE(count->text(), QString("2 из 4"));
      QCOMPARE(answersListed(modal),
               (QStringList{"(похоже) Жёлтый и длинный.", "(похоже) Пятнистый."}));
      search->clear();
      type(search, "здраствуй");
      QCOMPARE(answersListed(modal), (QStringList{"(похоже) Привет, человек!"}));
      clickRow(modal, "(похоже) Привет, человек!");
      QCOMPARE(control<QLineEdit>(modal, kEditorAnswerName)->text(), QString("Привет, человек!"));
      search->clear();
      type(search, "жираф");
      QCOMPARE(answersListed(modal), (QStringList{"Жёлтый и длинный.", "Пятнистый."}));
      click(modal, kEditorCloseName);
    });
  }

  void removalAsksOnceAndUndoBringsTheRecordBack_data() {
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<bool>("confirm");
    QTest::newRow("Delete key, confirmed") << true << true;
    QTest::newRow("button, confirmed") << false << true;
    QTest::newRow("Delete key, declined") << true << false;
  }

  void removalAsksOnceAndUndoBringsTheRecordBack() {
    QFETCH(bool, byKey);
    QFETCH(bool, confirm);
    start();
    QStringList questions;
    const QByteArray withoutGreeting =
        cp("!Жёлтый и длинный.#жираф\r\n"
           "!Пятнистый.#жираф\r\n"
           "!Меня зовут Гомбрик.#как тебя зовут");
    press(Qt::Key_F4, [&](QWidget* modal) {
      // The same steps are called a second time for the question box, while the first call is
      // still inside the key press or click that opened it. When that press returns, the box has
      // been answered and questions already holds its text, so the first call can check it
      // straight away.
      if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        questions << box->text();
        box->button(confirm ? QMessageBox::Yes : QMessageBox::No)->click();
        return;
      }
      clickRow(modal, "Привет, человек!");
      if (byKey) {
        QTest::keyClick(list(modal), Qt::Key_Delete);
      } else {
        click(modal, kEditorDeleteName);
      }
      QCOMPARE(questions, QStringList{"Удалить запись «Привет, человек!»? Отменить удаление "
                                      "можно правкой «Отменить правку»."});
      if (!confirm) {
        QCOMPARE(fileBytes("Baza.bzk"), cp(kBase));
        QCOMPARE(selectedAnswer(modal), QString("Привет, человек!"));
        modal->close();
        return;
      }
      QCOMPARE(message(modal), QString("Запись удалена из базы."));
      QCOMPARE(fileBytes("Baza.bzk"), withoutGreeting);
      // The record after the removed one moves into its row and is selected, so the form shows it;
      // the Ctrl+Z steps below start from its text.
      QCOMPARE(selectedAnswer(modal), QString("Жёлтый и длинный."));
      // The window system gives the editor back its activation when the
      // question closes; the offscreen platform leaves that to the test.
      activate(modal);

      // Ctrl+Z in a field first takes back the typing there; with nothing
      // typed left, it takes back the removal.
      auto* answerBox = control<QLineEdit>(modal, kEditorAnswerName);
      answerBox->setFocus();
      type(answerBox, "!");
      QTest::keyClick(answerBox, Qt::Key_Z, Qt::ControlModifier);
      QCOMPARE(answerBox->text(), QString("Жёлтый и длинный."));
      QCOMPARE(fileBytes("Baza.bzk"), withoutGreeting);
      QTest::keyClick(answerBox, Qt::Key_Z, Qt::ControlModifier);
      QCOMPARE(message(modal), QString("Отменено: удаление записи «Привет, человек!»."));
      QCOMPARE(fileBytes("Baza.bzk"), cp(kBase));
      QCOMPARE(answersListed(modal).size(), 4);

      list(modal)->setFocus();
      // The one change of this run has been taken back, and the undo itself is not a change that
      // can be undone, so nothing is left.
      QTest::keyClick(list(modal), Qt::Key_Z, Qt::ControlModifier);
      QCOMPARE(message(modal), QString("Отменять нечего: в этот раз базу не правили."));
      modal->close();
    });
    QCOMPARE(questions.size(), 1);
    // Holds for all the data rows: the greeting either was never removed or was brought back, and
    // in the second case the bot's memory must have it again too.
    say("привет");
    QCOMPARE(lastPaneLine(), QString(" Гомбрик:   Привет, человек!"));
  }

  // Another copy of the program removes the record in the form: Save asks
  // instead of writing over the record that moved into its row, Отмена and
  // Save again ask again, and Да adds the typing as a new record. Closed
  // and opened again, the editor still takes that addition back.
  void anotherCopysRemovalIsAskedAboutAndUndoOutlivesTheEditor() {
    start();
    const QByteArray afterRemoval =
        cp("!Привет, человек!#привет#здравствуй\r\n"
           "!Пятнистый.#жираф\r\n"
           "!Меня зовут Гомбрик.#как тебя зовут");
    QStringList questions;
    // Handed out in order, one for each question: the first Save is cancelled and the second
    // confirmed. The list of texts at the end proves there were exactly two.
    QList<QMessageBox::StandardButton> answers{QMessageBox::Cancel, QMessageBox::Yes};
    press(Qt::Key_F4, [&](QWidget* modal) {
      if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        questions << box->text();
        // With Отмена as the default, Enter pressed without reading leaves both the base and the
        // typing as they are.
        QCOMPARE(box->defaultButton(), box->button(QMessageBox::Cancel));
        box->button(answers.takeFirst())->click();
        return;
      }
      clickRow(modal, "Жёлтый и длинный.");
      setForm(modal, "Жёлтый, длинный и добрый.", "жираф");
      {
        // The other copy's rewrite.
        QFile file(path("Baza.bzk"));
        // WriteOnly empties the file first, so it then holds just the three remaining records. The
        // inner scope closes the file before Save is clicked; otherwise the editor could read it
        // before the bytes are written out.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(afterRemoval);
      }
      click(modal, kEditorSaveName);
      activate(modal);
      // After Отмена the file is still what the other copy wrote and the form still holds the
      // typing, so the next Save meets the same conflict and asks again.
      QCOMPARE(fileBytes("Baza.bzk"), afterRemoval);
      QCOMPARE(control<QLineEdit>(modal, kEditorAnswerName)->text(),
               QString("Жёлтый, длинный и добрый."));
      click(modal, kEditorSaveName);
      activate(modal);
      QCOMPARE(message(modal), QString("Запись добавлена в базу."));
      // The record goes to the end of the file, not into the second row, which «Пятнистый.» now
      // has. The line break comes before it because the base ends without one.
      QCOMPARE(fileBytes("Baza.bzk"), afterRemoval + cp("\r\n!Жёлтый, длинный и добрый.#жираф"));
      QCOMPARE(selectedAnswer(modal), QString("Жёлтый, длинный и добрый."));
      click(modal, kEditorCloseName);
    });
    const QString removed =
        "Эту запись тем временем удалили в другой копии программы. "
        "Сохранить набранное как новую запись?";
    QCOMPARE(questions, (QStringList{removed, removed}));

    // A second editor in the same run shares the undo list. One undo takes back the addition and
    // gives the three-record file, not kBase: the removal was made by the other copy and is not in
    // this run's list, so the second undo finds nothing.
    press(Qt::Key_F4, [&](QWidget* modal) {
      click(modal, kEditorUndoName);
      QCOMPARE(message(modal), QString("Отменено: добавление записи «Жёлтый, длинный и добрый.»."));
      QCOMPARE(fileBytes("Baza.bzk"), afterRemoval);
      click(modal, kEditorUndoName);
      QCOMPARE(message(modal), QString("Отменять нечего: в этот раз базу не правили."));
      click(modal, kEditorCloseName);
    });
  }

  // A forgetting from the menu is taken back by the editor's «Отменить
  // правку», the file byte for byte as the teaching left it.
  void forgettingIsTakenBackInTheEditor() {
    start();
    // The base has no such question, so the bot takes the next phrase as its answer. What is
    // written has a capital and a full stop added: «хорошо» is stored as «Хорошо.», the form the
    // later checks look for.
    say("что нового");
    say("хорошо");
    const QByteArray taught = fileBytes("Baza.bzk");
    QVERIFY(taught.endsWith(cp("\r\n!Хорошо.#Что нового.")));
    QAction* forget = nullptr;
    for (QAction* menu : window_->findChild<QMenuBar*>()->actions()) {
      if (menu->menu() == nullptr) continue;
      for (QAction* item : menu->menu()->actions()) {
        if (item->text() == "Отменить (запомнил)") forget = item;
      }
    }
    QVERIFY(forget != nullptr);
    // The action is triggered directly, without opening the menu. It writes to the base at once,
    // and the status line then tells the person where the record can be brought back.
    forget->trigger();
    QCOMPARE(lastPaneLine(), QString(" Гомбрик:  Уже забыл..."));
    QCOMPARE(status()->text(), QString(" Забыта запись «Хорошо.». Вернуть её: «Править базу...», "
                                       "«Отменить правку»."));
    QVERIFY(!fileBytes("Baza.bzk").contains(cp("Хорошо.")));
    press(Qt::Key_F4, [&](QWidget* modal) {
      click(modal, kEditorUndoName);
      QCOMPARE(message(modal), QString("Отменено: забывание записи «Хорошо.»."));
      click(modal, kEditorCloseName);
    });
    QCOMPARE(fileBytes("Baza.bzk"), taught);
    say("что нового");
    QCOMPARE(lastPaneLine(), QString(" Гомбрик:   Хорошо."));
  }

  void aRefusedRecordWritesNothingAndSaysWhy_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("questions");
    QTest::addColumn<QString>("expected");  // empty: any reason
    // Taken from the record rules rather than spelled out, so rewording the message there does not
    // break these rows. Rows with an empty expected text accept any reason that is not blank.
    const QString notInCodePage = toQt(edit::notInCodePageMessage());
    QTest::newRow("answer outside Windows-1251") << "Жираф ✓"
                                                 << "жираф" << notInCodePage;
    QTest::newRow("question outside Windows-1251") << "Жираф."
                                                   << "жираф\n日本" << notInCodePage;
    QTest::newRow("emoji") << "Жираф \U0001F992"
                           << "жираф" << notInCodePage;
    // The # is what parts the fields of a record: written as it is, "!Жи#раф.#жираф" would read
    // back as the answer «Жи» with «раф.» as its first question.
    QTest::newRow("hash in the answer") << "Жи#раф."
                                        << "жираф" << QString();
    QTest::newRow("empty answer") << ""
                                  << "жираф" << QString();
  }

  void aRefusedRecordWritesNothingAndSaysWhy() {
    QFETCH(QString, answer);
    QFETCH(QString, questions);
    QFETCH(QString, expected);
    start();
    QStringList asked;
    press(Qt::Key_F4, [&](QWidget* modal) {
      if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        asked << box->text();
        box->button(QMessageBox::No)->click();
        return;
      }
      // The first pass edits a record and the second adds one. Clicking «Новая запись» in the
      // second pass happens with the refused text of the first still in the form, so the question
      // opens inside that click, is answered by the branch above, and setForm then fills an empty
      // form.
      for (bool adding : {false, true}) {
        if (adding) {
          click(modal, kEditorAddName);
        } else {
          clickRow(modal, "Пятнистый.");
        }
        setForm(modal, answer, questions);
        click(modal, kEditorSaveName);
        QVERIFY(!message(modal).isEmpty());
        if (!expected.isEmpty()) QCOMPARE(message(modal), expected);
        QCOMPARE(fileBytes("Baza.bzk"), cp(kBase));
        // The refused text stays in the form to be put right.
        QCOMPARE(control<QLineEdit>(modal, kEditorAnswerName)->text(), answer);
      }
      modal->close();
    });
    // Leaving the refused text, for the new record and at the close, asks
    // whether to save it; Нет drops it.
    QCOMPARE(asked, QStringList(2, kUnsavedQuestion));
    QCOMPARE(fileBytes("Baza.bzk"), cp(kBase));
  }

  // Each row names what is typed, how the form is left, what is answered and the file expected
  // right after. The row with «Да» whose bytes equal the base is a save that must be refused; the
  // test tells it from the others by exactly that.
  void unsavedTypingIsAskedAboutBeforeTheFormIsLeft_data() {
    QTest::addColumn<bool>("adding");     // typed into a new record, not «Пятнистый.»
    QTest::addColumn<QString>("answer");  // typed into the form
    QTest::addColumn<QString>("questions");
    QTest::addColumn<QString>("leave");  // row, key, new, undo, close, escape, box
    QTest::addColumn<QString>("reply");  // empty: no question expected
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray base = cp(kBase);
    const QByteArray edited =
        cp("!Привет, человек!#привет#здравствуй\r\n"
           "!Жёлтый и длинный.#жираф\r\n"
           "!Пятнистый, как леопард.#жираф\r\n"
           "!Меня зовут Гомбрик.#как тебя зовут");
    // A new record is appended after the last one, while the edited text above replaces the third
    // line, so the two expected files show whether saving went to the right place.
    const QByteArray added = cp(QString(kBase) + "\r\n!Пятнистый, как леопард.#жираф");
    const QString typed = "Пятнистый, как леопард.";
    QTest::newRow("click, Да") << false << typed << "жираф"
                               << "row"
                               << "Да" << edited;
    QTest::newRow("click, Нет") << false << typed << "жираф"
                                << "row"
                                << "Нет" << base;
    QTest::newRow("click, Отмена") << false << typed << "жираф"
                                   << "row"
                                   << "Отмена" << base;
    QTest::newRow("key, Да") << false << typed << "жираф"
                             << "key"
                             << "Да" << edited;
    QTest::newRow("key, Отмена") << false << typed << "жираф"
                                 << "key"
                                 << "Отмена" << base;
    QTest::newRow("new record, Да") << false << typed << "жираф"
                                    << "new"
                                    << "Да" << edited;
    QTest::newRow("new record, Отмена") << false << typed << "жираф"
                                        << "new"
                                        << "Отмена" << base;
    QTest::newRow("undo, Да") << false << typed << "жираф"
                              << "undo"
                              << "Да" << edited;
    QTest::newRow("undo, Нет") << false << typed << "жираф"
                               << "undo"
                               << "Нет" << base;
    QTest::newRow("Закрыть, Да") << false << typed << "жираф"
                                 << "close"
                                 << "Да" << edited;
    QTest::newRow("Esc, Нет") << false << typed << "жираф"
                              << "escape"
                              << "Нет" << base;
    QTest::newRow("close box, Отмена") << false << typed << "жираф"
                                       << "box"
                                       << "Отмена" << base;
    QTest::newRow("new record typed, click, Да") << true << typed << "жираф"
                                                 << "row"
                                                 << "Да" << added;
    QTest::newRow("new record typed, Закрыть, Нет") << true << typed << "жираф"
                                                    << "close"
                                                    << "Нет" << base;
    QTest::newRow("refused save on Да stays") << false << "Жи#раф."
                                              << "жираф"
                                              << "row"
                                              << "Да" << base;
    QTest::newRow("outside Windows-1251, Да stays") << false << "Жираф ✓"
                                                    << "жираф"
                                                    << "close"
                                                    << "Да" << base;
    // The field is cleared and the same text typed again: what counts is whether the form differs
    // from its record, not whether keys were pressed.
    QTest::newRow("typed back: no question") << false << "Пятнистый."
                                             << "жираф"
                                             << "row"
                                             << "" << base;
    // The trailing Return leaves a blank second line, which saving would not keep as a question,
    // so there is nothing to lose and nothing to ask.
    QTest::newRow("blank question line: no question") << false << "Пятнистый."
                                                      << "жираф\n"
                                                      << "key"
                                                      << "" << base;
    QTest::newRow("new record left empty: no question") << true << ""
                                                        << ""
                                                        << "close"
                                                        << "" << base;
  }

  void unsavedTypingIsAskedAboutBeforeTheFormIsLeft() {
    QFETCH(bool, adding);
    QFETCH(QString, answer);
    QFETCH(QString, questions);
    QFETCH(QString, leave);
    QFETCH(QString, reply);
    QFETCH(QByteArray, bytes);
    start();
    QStringList asked;
    // A separate copy of reply, because the steps change it: after «Отмена» or a refused save the
    // dialog has to be closed at the end, and that close asks again and is then answered «Нет».
    QString answering = reply;
    press(Qt::Key_F4, [&](QWidget* modal) {
      if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        asked << box->text();
        // The button is found by its text, as the data rows name it. When no question is expected
        // the text is empty and nothing matches, so an unwanted box stays open and press() reports
        // it.
        for (QAbstractButton* button : box->buttons()) {
          if (button->text() == answering) button->click();
        }
        return;
      }
      clickRow(modal, "Пятнистый.");
      // A record is selected first even when adding, so the row also shows that starting a new
      // record clears the list's selection.
      if (adding) click(modal, kEditorAddName);
      auto* answerBox = control<QLineEdit>(modal, kEditorAnswerName);
      setForm(modal, answer, questions);
      const QString messageBefore = message(modal);
      if (leave == "row") {
        clickRow(modal, "Меня зовут Гомбрик.");
      } else if (leave == "key") {
        list(modal)->setFocus();
        // From the third row Down goes to the fourth, the same record the "row" case clicks, so
        // both share the checks below.
        QTest::keyClick(list(modal), Qt::Key_Down);
      } else if (leave == "new") {
        click(modal, kEditorAddName);
      } else if (leave == "undo") {
        click(modal, kEditorUndoName);
      } else if (leave == "close") {
        click(modal, kEditorCloseName);
      } else if (leave == "escape") {
        answerBox->setFocus();
        QTest::keyClick(answerBox, Qt::Key_Escape);
      } else {
        modal->close();
      }
      // A row chosen in the list is asked about once the list has taken
      // the click or key.
      QTest::qWait(50);
      // Checked before the clean-up close further down, which may ask once more and add to the
      // list.
      QCOMPARE(asked, reply.isEmpty() ? QStringList() : QStringList{kUnsavedQuestion});
      QCOMPARE(fileBytes("Baza.bzk"), bytes);
      // «Да» with an unchanged file can only mean the save was refused. A new data row that saves
      // successfully must therefore expect bytes that differ from kBase.
      const bool refused = reply == "Да" && bytes == cp(kBase);
      if (reply == "Отмена" || refused) {
        // Nothing changed: the form keeps the typing and the list its
        // record, and a refused save says why.
        QVERIFY(modal->isVisible());
        QCOMPARE(answerBox->text(), answer);
        QCOMPARE(selectedAnswer(modal), adding ? QString("<none>") : QString("Пятнистый."));
        if (refused) QVERIFY(message(modal) != messageBefore && !message(modal).isEmpty());
        // Changed before closing, so the question this close brings up is answered by dropping the
        // typing and the dialog can go.
        answering = "Нет";
        activate(modal);
        modal->close();
      } else if (leave == "row" || leave == "key") {
        QCOMPARE(selectedAnswer(modal), QString("Меня зовут Гомбрик."));
        QCOMPARE(answerBox->text(), QString("Меня зовут Гомбрик."));
      } else if (leave == "new") {
        QCOMPARE(selectedAnswer(modal), QString("<none>"));
        QCOMPARE(answerBox->text(), QString());
      } else if (leave == "undo") {
        // Да keeps the typing as the newest change rather than taking it
        // back; Нет drops it and goes on to the undo.
        const QString kept = reply == "Да" ? answer : QString("Пятнистый.");
        QCOMPARE(answerBox->text(), kept);
        QCOMPARE(selectedAnswer(modal), kept);
      } else {
        QVERIFY(!modal->isVisible());
      }
      // The cases that close the dialog have hidden it already. In the others the form now matches
      // its record or is an empty new one, so this close asks nothing.
      if (modal->isVisible()) modal->close();
    });
  }

  void searchingKeepsTheUnsavedFormUntilAnotherRecordIsChosen() {
    start();
    QStringList asked;
    press(Qt::Key_F4, [&](QWidget* modal) {
      if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        asked << box->text();
        box->button(QMessageBox::No)->click();
        return;
      }
      clickRow(modal, "Пятнистый.");
      setForm(modal, "Пятнистый, как леопард.", "жираф");
      // The search hides the very record being edited and leaves one other row. The form must keep
      // its typing and its record, since Save below has to write the third line of the file and
      // not the row in view.
      type(control<QLineEdit>(modal, kEditorSearchName), "Гомбрик");
      QCOMPARE(answersListed(modal), QStringList{"Меня зовут Гомбрик."});
      QCOMPARE(control<QLineEdit>(modal, kEditorAnswerName)->text(),
               QString("Пятнистый, как леопард."));
      QCOMPARE(asked, QStringList());
      click(modal, kEditorSaveName);
      QCOMPARE(message(modal), QString("Сохранено в базе."));
      QCOMPARE(fileBytes("Baza.bzk"), cp("!Привет, человек!#привет#здравствуй\r\n"
                                         "!Жёлтый и длинный.#жираф\r\n"
                                         "!Пятнистый, как леопард.#жираф\r\n"
                                         "!Меня зовут Гомбрик.#как тебя зовут"));
      modal->close();
    });
    QCOMPARE(asked, QStringList());
  }

  void newRecordIsAddedAndSelected() {
    start();
    press(Qt::Key_F4, [&](QWidget* modal) {
      clickRow(modal, "Пятнистый.");
      click(modal, kEditorAddName);
      QCOMPARE(selectedAnswer(modal), QString("<none>"));
      QCOMPARE(control<QLineEdit>(modal, kEditorAnswerName)->text(), QString());
      // There is no record behind the form yet, so there is nothing to delete.
      QVERIFY(!control<QPushButton>(modal, kEditorDeleteName)->isEnabled());
      setForm(modal, "_TIME_", "сколько времени");
      control<QCheckBox>(modal, kEditorDirectiveName)->setChecked(true);
      click(modal, kEditorSaveName);
      QCOMPARE(message(modal), QString("Запись добавлена в базу."));
      QCOMPARE(fileBytes("Baza.bzk"), cp(QString(kBase) + "\r\n!_TIME_#сколько времени"));
      QCOMPARE(selectedAnswer(modal), QString("_TIME_"));
      QCOMPARE(control<QLabel>(modal, kEditorCountName)->text(), QString("5 из 5"));
      modal->close();
    });
  }

  // Ctrl+V, the field's own menu and a drop all paste by the editor
  // fields' rule; typing is left as it was.
  void pasteIntoTheFormTakesLinesAndTellsWhatIsLeftOut() {
    start();
    const QString leftOut =
        "Пропущены знаки, которых база не хранит: управляющий знак U+0007, «→» U+2192.";
    press(Qt::Key_F4, [&](QWidget* modal) {
      click(modal, kEditorAddName);
      auto* answerBox = control<QLineEdit>(modal, kEditorAnswerName);
      answerBox->setFocus();
      // CR LF turns into one space, as an answer is a single line, while \a (U+0007) and the arrow
      // (U+2192), which Windows-1251 lacks, are dropped and named in the message. So the ten-odd
      // characters pasted come out as «Мяу, мур.».
      QGuiApplication::clipboard()->setText("Мяу,\r\nмур\a→.");
      QTest::keyClick(answerBox, Qt::Key_V, Qt::ControlModifier);
      QCOMPARE(answerBox->text(), QString("Мяу, мур."));
      QCOMPARE(message(modal), leftOut);

      // The menu's Paste, over the selection.
      answerBox->selectAll();
      QGuiApplication::clipboard()->setText("Мур\nмур.");
      // The event is sent straight to the field, which builds its menu and shows it without
      // waiting for a choice, so the menu can be found among the field's children right after.
      QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, QPoint(2, 2),
                                  answerBox->mapToGlobal(QPoint(2, 2)));
      QApplication::sendEvent(answerBox, &menuEvent);
      auto* menu = answerBox->findChild<QMenu*>();
      QVERIFY(menu != nullptr);
      QAction* paste = nullptr;
      for (QAction* action : menu->actions()) {
        // Matched by its beginning because the item's text goes on with a tab and the shortcut.
        // This relies on Qt's own English texts, with no translation loaded.
        if (action->text().startsWith("&Paste")) paste = action;
      }
      QVERIFY(paste != nullptr);
      paste->trigger();
      // Triggering the action from code does not close the popup, and an open popup would stay in
      // the way of the steps that follow.
      menu->close();
      QCOMPARE(answerBox->text(), QString("Мур мур."));

      // A drop at the end of the line.
      QMimeData dropped;
      dropped.setText("\r\nМяу!");
      // Near the right edge, past the end of the short text, so the drop position is after the
      // last character. The dropped line break at the front becomes the space between the two
      // sentences.
      const QPoint end(answerBox->width() - 4, answerBox->height() / 2);
      QDragEnterEvent enter(end, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(answerBox, &enter);
      QDropEvent drop(end, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(answerBox, &drop);
      QCOMPARE(answerBox->text(), QString("Мур мур. Мяу!"));

      auto* questionsBox = control<QPlainTextEdit>(modal, kEditorQuestionsName);
      questionsBox->setFocus();
      // Here line breaks are kept, since each line is a question: CR LF and a lone CR both become
      // \n, giving three questions and a blank last line.
      QGuiApplication::clipboard()->setText("кот\r\nкошка\rкиса\a→\n");
      // The same message is expected as after the first paste, so it is cleared first; otherwise
      // an old text still standing there would pass the check.
      control<QLabel>(modal, kEditorMessageName)->clear();
      QTest::keyClick(questionsBox, Qt::Key_V, Qt::ControlModifier);
      QCOMPARE(questionsBox->toPlainText(), QString("кот\nкошка\nкиса\n"));
      QCOMPARE(message(modal), leftOut);

      click(modal, kEditorSaveName);
      QCOMPARE(message(modal), QString("Запись добавлена в базу."));
      // Three questions, not four: the blank last line of the pasted text is not written.
      QCOMPARE(fileBytes("Baza.bzk"), cp(QString(kBase) + "\r\n!Мур мур. Мяу!#кот#кошка#киса"));
      modal->close();
    });
  }

  void aBaseTheEditorMustNotWriteIsOnlyShown() {
    // Saved by a text editor with a byte order mark: rewriting it would
    // spoil it.
    const QByteArray marked = "\xEF\xBB\xBF" + cp(kBase);
    {
      // Replaces the base init() wrote, before start(), so the window never sees the unmarked one.
      QFile file(path("Baza.bzk"));
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(marked);
    }
    start();
    QStringList questionsAsked;
    press(Qt::Key_F4, [&](QWidget* modal) {
      if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        questionsAsked << box->text();
        // An unexpected question is dismissed rather than left to block the run; its recorded text
        // then fails the check at the end.
        box->reject();
        return;
      }
      const QString readOnly = message(modal);
      // The prefix is 17 characters long, so a size above 20 asks for at least four more: a reason
      // must follow, whatever its wording.
      QVERIFY2(readOnly.startsWith("Только просмотр: ") && readOnly.size() > 20,
               qPrintable(readOnly));
      for (const char* button :
           {kEditorSaveName, kEditorDeleteName, kEditorAddName, kEditorUndoName}) {
        QVERIFY2(!control<QPushButton>(modal, button)->isEnabled(), button);
      }
      QVERIFY(control<QPushButton>(modal, kEditorCloseName)->isEnabled());
      QVERIFY(control<QLineEdit>(modal, kEditorAnswerName)->isReadOnly());
      QVERIFY(control<QPlainTextEdit>(modal, kEditorQuestionsName)->isReadOnly());

      list(modal)->setFocus();
      // Delete and Ctrl+Z do not go through the buttons, so disabling those proves nothing about
      // the keys. The unchanged message shows that neither key did or reported anything.
      QTest::keyClick(list(modal), Qt::Key_Delete);
      QTest::keyClick(list(modal), Qt::Key_Z, Qt::ControlModifier);
      QCOMPARE(message(modal), readOnly);
      click(modal, kEditorCloseName);
    });
    QCOMPARE(questionsAsked, QStringList());
    QCOMPARE(fileBytes("Baza.bzk"), marked);
  }

  void whyShowsTheRecordsAndOpensOneInTheEditor_data() {
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<QString>("shown");       // a line of the explanation holds it
    QTest::addColumn<QString>("firstLabel");  // the label of the first record
    QTest::addColumn<int>("open");            // which record is opened
    QTest::addColumn<QString>("opened");      // its answer
    QTest::addColumn<bool>("byEnter");        // Enter on the list, or the button
    QTest::newRow("reply") << "привет"
                           << "Привет, человек!"
                           << "Ответ дала: Привет, человек!" << 0 << "Привет, человек!" << false;
    // Either of the two records may have given the answer, so only the start of the label is fixed
    // and the opened answer is left empty. Opening index 1 needs both records of the set in the
    // list.
    QTest::newRow("random set") << "жираф"
                                << "жираф"
                                << "Ответ дала: " << 1 << "" << true;
    QTest::newRow("miss") << "привед медвед"
                          << "Не понял"
                          << "Похожая: " << 0 << "" << true;
  }

  void whyShowsTheRecordsAndOpensOneInTheEditor() {
    QFETCH(QString, phrase);
    QFETCH(QString, shown);
    QFETCH(QString, firstLabel);
    QFETCH(int, open);
    QFETCH(QString, opened);
    QFETCH(bool, byEnter);
    start();
    say(phrase);
    type(input(), "ещё");
    const QString paneBefore = pane()->text();
    const QString statusBefore = status()->text();
    const std::map<QString, QByteArray> filesBefore = allFiles();
    QString chosen;
    QString selected;
    press(Qt::Key_F3, [&](QWidget* modal) {
      if (auto* why = qobject_cast<WhyDialog*>(modal)) {
        // No file is excused here: showing the explanation alone must not even make the lock file,
        // which is allowed only after the editor has read the base.
        const QString changed = changedFiles(filesBefore);
        QVERIFY2(changed.isEmpty(), qPrintable(changed));
        QCOMPARE(why->windowTitle(), QString("Почему такой ответ?"));
        const QString text = control<QPlainTextEdit>(why, kWhyTextName)->toPlainText();
        QVERIFY2(text.contains(shown, Qt::CaseInsensitive), qPrintable(text));
        auto* records = control<QListWidget>(why, kWhyRecordsName);
        // Makes sure the row to open exists before it is made current; the current item is
        // dereferenced just below.
        QVERIFY(records->count() > open);
        QVERIFY2(records->item(0)->text().startsWith(firstLabel),
                 qPrintable(records->item(0)->text()));
        records->setCurrentRow(open);
        chosen = records->currentItem()->text();
        if (!byEnter) {
          click(why, kWhyOpenName);
        } else {
          records->setFocus();
          QTest::keyClick(records, Qt::Key_Return);
        }
        return;
      }
      // Reached when the explanation opens the editor, which comes to these same steps as a dialog
      // of its own. The selection is kept in an outer variable to be compared with the label after
      // both are closed.
      if (qobject_cast<EditorDialog*>(modal) != nullptr) {
        selected = selectedAnswer(modal);
        modal->close();
      }
    });
    // The label names the record the editor opened on.
    QVERIFY2(!selected.isEmpty() && selected != "<none>", qPrintable(selected));
    QVERIFY2(chosen.endsWith(selected), qPrintable(chosen + " / " + selected));
    if (!opened.isEmpty()) QCOMPARE(selected, opened);

    QCOMPARE(pane()->text(), paneBefore);
    QCOMPARE(status()->text(), statusBefore);
    QCOMPARE(input()->text(), QString("ещё"));
    // Reading the base for the editor leaves the lock file beside it, as
    // any reading of it does; nothing else is written.
    const QString changed = changedFiles(filesBefore, "Baza.bzk.lock");
    QVERIFY2(changed.isEmpty(), qPrintable(changed));
  }

  void afterAMissTheViewsLeaveTheTeachingAsItWas() {
    start();
    say("привед медвед");
    // The bot is waiting for an answer to the missed phrase. Going from the explanation to the
    // editor, and then opening the editor by F4, must not end that wait: «хорошо» is still taken
    // as the answer and stored with the missed phrase as its question.
    press(Qt::Key_F3, [&](QWidget* modal) {
      if (qobject_cast<WhyDialog*>(modal) != nullptr) {
        click(modal, kWhyOpenName);
      } else {
        modal->close();
      }
    });
    press(Qt::Key_F4, [&](QWidget* modal) { modal->close(); });
    say("хорошо");
    QCOMPARE(lastPaneLine(), QString(" Гомбрик:  Понятно... Запомнил..."));
    QVERIFY(fileBytes("Baza.bzk").endsWith(cp("\r\n!Хорошо.#Привед медвед.")));
  }

  // «Чему научить?»: each row as it is shown, its cells joined by " | ",
  // a marked row with "[x] " before it.
  static QStringList teachRows(QWidget* dialog) {
    auto* table = control<QTableWidget>(dialog, kTeachRowsName);
    QStringList rows;
    for (int row = 0; row < table->rowCount(); ++row) {
      QStringList cells;
      for (int column = 0; column < table->columnCount(); ++column) {
        // The item is used without a null check, so every cell of the table must have one, even
        // when it is blank. A blank last cell shows as a trailing " | ", which is why some
        // expected rows end that way.
        cells << table->item(row, column)->text();
      }
      const bool marked = table->item(row, 0)->checkState() == Qt::Checked;
      rows << (marked ? "[x] " : "") + cells.join(" | ");
    }
    return rows;
  }
  static QString teachStatus(QWidget* dialog) {
    return control<QLabel>(dialog, kTeachStatusName)->text();
  }

  // A phrase declined at «Не понял...» is there after a restart; answered
  // in «Чему научить?», it is taught as teaching would write it and the bot
  // gives the answer to it from then on.
  void aDeclinedPhraseIsTaughtFromWhatToTeachAfterARestart() {
    start();
    say("сколько пальцев у кошки");
    QVERIFY(lastPaneLine().startsWith(" Гомбрик:   Не понял"));
    QTest::keyClick(input(), Qt::Key_Return);  // nothing taught
    // Closed the way a person would close it, then destroyed, so that the next start() has just
    // the files of the first run to go by. The base is checked to be unchanged: the declined
    // phrase is remembered outside it.
    window_->close();
    window_.reset();
    const QByteArray base = fileBytes("Baza.bzk");
    QCOMPARE(base, cp(kBase));

    start();
    // Set after the last check in the steps. It stays false if F5 opened no dialog or if an
    // earlier check left the lambda, so the test cannot pass without having gone through them.
    bool shown = false;
    press(Qt::Key_F5, [&](QWidget* modal) {
      QCOMPARE(modal->windowTitle(), QString("Чему научить?"));
      QCOMPARE(teachRows(modal),
               QStringList{"Сколько пальцев у кошки. | 1 раз | в прошлый раз | "});
      auto* answer = control<QLineEdit>(modal, kTeachAnswerName);
      QVERIFY(answer->hasFocus());
      click(modal, kTeachTeachName);  // nothing typed yet
      QCOMPARE(teachStatus(modal), QString("Сначала напишите ответ."));
      type(answer, "десять\n");  // Enter teaches
      QVERIFY2(teachStatus(modal).startsWith("Записано в базу: "), qPrintable(teachStatus(modal)));
      QCOMPARE(teachRows(modal), QStringList{});
      QCOMPARE(answer->text(), QString());
      shown = true;
      click(modal, kTeachCloseName);
    });
    QVERIFY(shown);
    QCOMPARE(fileBytes("Baza.bzk"), base + cp("\r\n!Десять.#Сколько пальцев у кошки."));
    say("сколько пальцев у кошки");
    QCOMPARE(lastPaneLine(), QString(" Гомбрик:   Десять."));
  }

  // A proposal kept for review: accepted, it goes into the base as
  // proposed; rejected, it leaves the list and the base as they were.
  void proposalsAreAcceptedOrRejected() {
    // One proposal a line, the answer before the # and the phrase after it. The file is closed by
    // hand because it must be complete before start(), which is called in the same scope.
    QFile proposals(path("Predlozheniya.txt"));
    QVERIFY(proposals.open(QIODevice::WriteOnly));
    proposals.write(cp("Мурр!#Ты любишь кошек.\nГав.#Ты любишь собак.\n"));
    proposals.close();
    start();
    const QByteArray base = fileBytes("Baza.bzk");
    press(Qt::Key_F5, [&](QWidget* modal) {
      // The later line of the file comes first, and each row shows the phrase before the answer,
      // the reverse of the order in the file.
      QCOMPARE(teachRows(modal), (QStringList{"Ты любишь собак. — Гав. |  |  | предложено",
                                              "Ты любишь кошек. — Мурр! |  |  | предложено"}));
      auto* answer = control<QLineEdit>(modal, kTeachAnswerName);
      // The proposed answer, to change or to accept as it is.
      QCOMPARE(answer->text(), QString("Гав."));
      QVERIFY(control<QPushButton>(modal, kTeachAcceptName)->isEnabled());
      click(modal, kTeachRejectName);
      QCOMPARE(teachStatus(modal), QString("Предложение отклонено: Гав.#Ты любишь собак."));
      QCOMPARE(teachRows(modal), QStringList{"Ты любишь кошек. — Мурр! |  |  | предложено"});
      // No row is clicked after the rejection: the remaining proposal becomes the current one by
      // itself, and accepting it writes «Мурр!».
      click(modal, kTeachAcceptName);
      QCOMPARE(teachStatus(modal),
               QString("Предложение принято и записано в базу: Мурр!#Ты любишь кошек."));
      QCOMPARE(teachRows(modal), QStringList{});
      click(modal, kTeachCloseName);
    });
    QCOMPARE(fileBytes("Baza.bzk"), base + cp("\r\n!Мурр!#Ты любишь кошек."));
    // The file is still there but empty: both the rejected and the accepted proposal have been
    // taken out of it.
    QCOMPARE(fileBytes("Predlozheniya.txt"), QByteArray());
  }

  // With «Учиться в разговоре» at «с проверкой», an answer taught in the
  // conversation waits as a proposal; accepted in «Чему научить?», the bot
  // gives it.
  void aProposalMadeInTheConversationIsAccepted() {
    QFile settings(path("Nastroyki.ini"));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write("UchitsyaVRazgovore=1\r\n");
    settings.close();
    start();
    const QByteArray base = fileBytes("Baza.bzk");
    say("кукабарра");
    say("птица");
    QVERIFY2(lastPaneLine().startsWith(" Гомбрик:  Понятно... Передам на проверку"),
             qPrintable(lastPaneLine()));
    // The answer waits here in the form a base record would have, without the leading "!", and the
    // base itself must not have changed yet.
    QCOMPARE(fileBytes("Predlozheniya.txt"), cp("Птица.#Кукабарра.\r\n"));
    QCOMPARE(fileBytes("Baza.bzk"), base);
    bool shown = false;
    press(Qt::Key_F5, [&](QWidget* modal) {
      // value(0) gives an empty string when the table has no rows, so a missing proposal fails the
      // comparison instead of reading past the end of the list.
      QCOMPARE(teachRows(modal).value(0), QString("Кукабарра. — Птица. |  |  | предложено"));
      click(modal, kTeachAcceptName);
      QCOMPARE(teachStatus(modal),
               QString("Предложение принято и записано в базу: Птица.#Кукабарра."));
      shown = true;
      click(modal, kTeachCloseName);
    });
    QVERIFY(shown);
    QCOMPARE(fileBytes("Baza.bzk"), base + cp("\r\n!Птица.#Кукабарра."));
    QCOMPARE(fileBytes("Predlozheniya.txt"), QByteArray());
    say("кукабарра");
    QCOMPARE(lastPaneLine(), QString(" Гомбрик:   Птица."));
  }

  // Marked rows go to the editor as one new record, one question a line;
  // F5 in the editor comes back to «Чему научить?».
  void markedRowsOpenInTheEditorAndF5ComesBack() {
    start();
    say("сколько пальцев у кошки");
    QTest::keyClick(input(), Qt::Key_Return);
    say("какого цвета небо");
    QTest::keyClick(input(), Qt::Key_Return);
    say("любишь ли ты чай");
    QTest::keyClick(input(), Qt::Key_Return);
    // Counts the openings, because F5 in the editor brings this dialog back: the first time rows
    // are marked and sent to the editor, the second time it is simply closed, which ends the
    // round.
    int teachOpened = 0;
    bool editorOpened = false;
    press(Qt::Key_F5, [&](QWidget* modal) {
      if (qobject_cast<EditorDialog*>(modal) != nullptr) {
        editorOpened = true;
        QCOMPARE(control<QLineEdit>(modal, kEditorAnswerName)->text(), QString());
        // The newest phrase is listed first, so the marked rows 0 and 2 are the third and the
        // first phrase said. The unmarked middle one, about the sky, must not come along.
        QCOMPARE(control<QPlainTextEdit>(modal, kEditorQuestionsName)->toPlainText(),
                 QString("Любишь ли ты чай.\nСколько пальцев у кошки."));
        // The new record's typing is asked about (Нет drops it) first.
        QTest::keyClick(modal, Qt::Key_F5);
        return;
      }
      if (qobject_cast<QMessageBox*>(modal) != nullptr) {
        static_cast<QMessageBox*>(modal)->button(QMessageBox::No)->click();
        return;
      }
      ++teachOpened;
      // Holds at both openings: the new record was dropped in the editor, so none of the phrases
      // counts as taught.
      QCOMPARE(teachRows(modal).size(), 3);
      if (teachOpened == 1) {
        auto* table = control<QTableWidget>(modal, kTeachRowsName);
        table->item(0, 0)->setCheckState(Qt::Checked);
        table->item(2, 0)->setCheckState(Qt::Checked);
        QCOMPARE(teachRows(modal)[0].left(4), QString("[x] "));
        click(modal, kTeachEditorName);
      } else {
        click(modal, kTeachCloseName);
      }
    });
    QVERIFY(editorOpened);
    QCOMPARE(teachOpened, 2);
  }
};

}  // namespace zorvan::qt

// Makes the QApplication that the widgets need and runs the private slots as tests, apart from
// init, cleanup and the _data functions. The class name is qualified because the macro stands
// outside the namespace.
QTEST_MAIN(zorvan::qt::EditorDialogTest)
#include "editor_dialog_test.moc"
