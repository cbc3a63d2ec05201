// The window on Qt's offscreen platform, driven as a person drives it: typing
// into the input box, Enter, the menu, Escape. Each test runs the window in a
// throwaway program folder and checks the controls and the files there.
#include "app/qt/zorvan_window.h"

#include <signal.h>
#include <unistd.h>

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>
#include <string>

#include "app/qt/editor_dialog.h"
#include "app/qt/modal_answerer.h"
#include "app/qt/pane_lines.h"
#include "app/qt/qt_text.h"
#include "app/qt/static_text.h"
#include "app/qt/why_dialog.h"
#include "core/program_folder.h"
#include "log/log_files.h"

namespace zorvan::qt {

class ZorvanWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> folder_;
  std::unique_ptr<ZorvanWindow> window_;

  QString path(const QString& name) const { return folder_->filePath(name); }

  // Raw bytes of a file of the program folder; "<missing>" when there is none.
  QByteArray fileBytes(const QString& name) const {
    QFile file(path(name));
    if (!file.open(QIODevice::ReadOnly)) return "<missing>";
    return file.readAll();
  }
  // Windows-1251 bytes of a text, for building expected file contents.
  static QByteArray cp(const QString& text) { return QByteArray::fromStdString(fromQt(text)); }
  void writeFile(const QString& name, const QString& text) {
    QFile file(path(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(cp(text));
  }

  // Starts the program in the folder and shows its window, focused.
  void start() {
    window_ = std::make_unique<ZorvanWindow>(QFile::encodeName(folder_->path()).toStdString());
    window_->show();
    window_->activateWindow();
    QTRY_COMPARE(QGuiApplication::focusWindow(), window_->windowHandle());
  }

  PaneLines* pane() const { return window_->findChild<PaneLines*>(kPaneName); }
  PaneLines* earlier() const { return window_->findChild<PaneLines*>(kEarlierName); }
  StaticText* status() const { return window_->findChild<StaticText*>(kStatusName); }
  QLineEdit* input() const { return window_->findChild<QLineEdit*>(kInputName); }

  // Types text key by key (any script, not only Latin) and presses Enter.
  void say(const QString& text) {
    type(text);
    QTest::keyClick(input(), Qt::Key_Return);
  }

  // Types text key by key, without Enter.
  void type(const QString& text) {
    for (const uint codePoint : text.toUcs4()) {
      QTest::sendKeyEvent(QTest::Click, input(), Qt::Key_unknown,
                          QString::fromUcs4(reinterpret_cast<const char32_t*>(&codePoint), 1),
                          Qt::NoModifier);
    }
  }

  // Turns the wheel over the pane by notches (positive: back, away from the
  // person).
  void turnWheel(int notches) {
    // To whatever is drawn at the pane's centre: the pane or the earlier
    // conversation over it.
    QWidget* under = window_->childAt(pane()->geometry().center());
    QVERIFY(under == pane() || under == earlier());
    const QPointF at = under->rect().center();
    QWheelEvent wheel(at, under->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(under, &wheel);
  }

  // Chooses a menu item by its texts, from the menu bar down.
  void choose(const QStringList& texts) {
    QList<QAction*> actions = window_->findChild<QMenuBar*>()->actions();
    for (qsizetype level = 0; level < texts.size(); ++level) {
      QAction* found = nullptr;
      for (QAction* action : actions) {
        if (action->text() == texts[level]) found = action;
      }
      QVERIFY2(found, qPrintable("no menu item " + texts[level]));
      if (level + 1 == texts.size()) {
        found->trigger();
        return;
      }
      QVERIFY(found->menu());
      actions = found->menu()->actions();
    }
  }

  // An item of the menu bar, or of a menu, by its text.
  static QAction* actionNamed(const QList<QAction*>& actions, const QString& text) {
    for (QAction* action : actions) {
      if (action->text() == text) return action;
    }
    return nullptr;
  }

  // A key as the keyboard delivers it: to the open menu when there is one,
  // else to the widget that has the focus, whichever that is.
  static void pressKey(Qt::Key key, const QString& text = QString()) {
    QWidget* to = QApplication::activePopupWidget();
    if (to != nullptr && to->focusWidget() != nullptr) to = to->focusWidget();
    if (to == nullptr) to = QApplication::focusWidget();
    QVERIFY(to != nullptr);
    QTest::sendKeyEvent(QTest::Press, to, key, text, Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, to, key, text, Qt::NoModifier);
    // As between a person's keys: what the window posted itself runs.
    QCoreApplication::processEvents();
  }

  // Types a phrase key by key wherever the keyboard is, and presses Enter.
  static void typeAndEnter(const QString& text) {
    for (const QChar c : text) pressKey(Qt::Key_unknown, QString(c));
    pressKey(Qt::Key_Return);
  }

  // The pane's last line, without its line break.
  QString lastPaneLine() const {
    QString text = pane()->text();
    if (text.endsWith('\n')) text.chop(1);
    return text.mid(text.lastIndexOf('\n') + 1);
  }

  // The window's own launch, as the launch directive calls it.
  bool launchThroughWindow(const QString& file, const QString& folder) {
    if (!window_) start();
    return window_->launchFile(fromQt(file), fromQt(folder));
  }

  int historyBlocks() const {
    return static_cast<int>(
        fileBytes("Log_Istoriya.txt").count(QByteArray(kHistorySeparator.data())));
  }

 private slots:
  void init() {
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    writeFile("Baza.bzk",
              "!Привет, человек!#привет#здравствуй\r\n"
              "!Меня зовут Гомбрик.#как тебя зовут");
  }

  void cleanup() {
    window_.reset();
    folder_.reset();
  }

  void enterRunsOneTurn_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expectedPane");
    QTest::addColumn<QString>("expectedStatus");
    QTest::newRow("known phrase") << "привет"
                                  << " Человек:  Привет.\n Гомбрик:   Привет, человек!\n"
                                  << " Привет, человек!";
    QTest::newRow("question") << "как тебя зовут?"
                              << " Человек:  Как тебя зовут?\n Гомбрик:   Меня зовут Гомбрик.\n"
                              << " Меня зовут Гомбрик.";
    QTest::newRow("silence") << ""
                             << " Человек:  Молчу...\n Гомбрик:  И я помолчу тоже...\n"
                             << " И я помолчу тоже...";
  }

  void enterRunsOneTurn() {
    QFETCH(QString, typed);
    QFETCH(QString, expectedPane);
    QFETCH(QString, expectedStatus);
    start();
    QCOMPARE(window_->windowTitle(), QString("Гомбрик"));
    QVERIFY(input()->hasFocus());
    say(typed);
    // Exactly one turn: the dialog must not press its default button as well.
    QCOMPARE(pane()->text(), expectedPane);
    QCOMPARE(status()->text(), expectedStatus);
    QCOMPARE(input()->text(), QString());
    QVERIFY(input()->hasFocus());
    // The OK command leaves the window open.
    window_->accept();
    QVERIFY(window_->isVisible());
  }

  void unknownPhraseThenAnswerTeachesIt() {
    start();
    say("что нового");
    QCOMPARE(status()->text(),
             QString(" Не понял... Научи меня отвечать на это. Если не хочешь - отправь пустую "
                     "строку."));
    say("хорошо");
    QCOMPARE(lastPaneLine(), QString(" Гомбрик:  Понятно... Запомнил..."));
    QVERIFY(fileBytes("Baza.bzk").endsWith(cp("\r\n!Хорошо.#Что нового.")));
    say("что нового?");
    QCOMPARE(lastPaneLine(), QString(" Гомбрик:   Хорошо."));
  }

  void forbiddenWordIsRefusedInTeaching() {
    writeFile("Zapret.txt", "!бля\r\n!хуй*");
    start();
    say("что нового");
    say("Ничего, бля");
    QCOMPARE(lastPaneLine(), QString(" Гомбрик:  Слово «бля» я в ответах не говорю: оно в списке "
                                     "запретных слов (Zapret.txt). Напиши ответ без него или "
                                     "отправь пустую строку."));
    QVERIFY(status()->text().startsWith(" Слово «бля» я в ответах не говорю"));
    QVERIFY(!fileBytes("Baza.bzk").contains(cp("бля")));
    say("ничего");
    QCOMPARE(lastPaneLine(), QString(" Гомбрик:  Понятно... Запомнил..."));
    QVERIFY(fileBytes("Baza.bzk").endsWith(cp("\r\n!Ничего.#Что нового.")));
  }

  void inputBecomesWindows1251AndIsLimited() {
    start();
    say("что нового");
    // Characters outside Windows-1251 reach the base as "?"; «» and № are in it.
    say("«Ура» № 5 ✓ 日本 \U0001F600");
    // The phrase now ends in "?", so sentence-casing adds no full stop.
    QVERIFY(fileBytes("Baza.bzk").endsWith(cp("\r\n!«Ура» № 5 ? ?? ?#Что нового.")));
    QCOMPARE(lastPaneLine(), QString(" Гомбрик:  Понятно... Запомнил..."));
    input()->setText(QString(3500, QChar(u'ж')));
    QCOMPARE(input()->text().size(), kInputMaxLength);
  }

  void paneReadsBackTheBytesItShowed() {
    // An answer holding every byte above ASCII but the line ends; paging
    // reads the pane back into the log after thirteen turns.
    QByteArray answer;
    for (int byte = 0x80; byte <= 0xFF; ++byte) answer.append(static_cast<char>(byte));
    QFile base(path("Baza.bzk"));
    QVERIFY(base.open(QIODevice::WriteOnly));
    base.write("!" + answer + "#abc");
    base.close();
    start();
    for (int turn = 0; turn < 14; ++turn) {
      input()->setText("abc");
      QTest::keyClick(input(), Qt::Key_Return);
    }
    QCOMPARE(pane()->text().count(QString(" Человек:  ")), 1);
    const QByteArray line = cp(" Человек:  abc.\r\n Гомбрик:   ") + answer + "\r\n";
    QCOMPARE(fileBytes("Log.txt"), line.repeated(13));
    window_->reject();
    QCOMPARE(fileBytes("Log.txt"), line.repeated(14));
  }

  void menuDirectivesFillTheBoxAndAreTaught_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("directive");
    QTest::newRow("time") << "Вставит время"
                          << "_TIME_";
    QTest::newRow("exit") << "Закрыть программу"
                          << "_EXIT_";
    QTest::newRow("folder") << "Вставить местонахождение программы"
                            << "_PYT_";
  }

  void menuDirectivesFillTheBoxAndAreTaught() {
    QFETCH(QString, item);
    QFETCH(QString, directive);
    start();
    say("привет");
    choose({"Управление", "Вставить команду", item});
    QCOMPARE(input()->text(), directive);
    QCOMPARE(status()->text(), QString());
    QTest::keyClick(input(), Qt::Key_Return);
    // Taught as inserted, not sentence-cased and not carried out.
    QVERIFY(fileBytes("Baza.bzk").endsWith(cp("\r\n!" + directive + "#Привет.")));
    QVERIFY(window_->isVisible());
  }

  void lastPhraseComesBack() {
    start();
    choose({"Управление", "Последняя фраза"});
    QCOMPARE(input()->text(), QString());
    say("как тебя зовут");
    choose({"Управление", "Последняя фраза"});
    QCOMPARE(input()->text(), QString("Как тебя зовут."));
    QVERIFY(input()->hasFocus());
  }

  void launchDirectiveTakesTheChosenFile_data() {
    QTest::addColumn<bool>("confirm");
    QTest::newRow("confirmed") << true;
    QTest::newRow("cancelled") << false;
  }

  void launchDirectiveTakesTheChosenFile() {
    QFETCH(bool, confirm);
    writeFile("program", "");
    start();
    QString filterShown;
    ModalAnswerer answerer(window_.get(), [&](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      if (!dialog) return;
      filterShown = dialog->findChild<QComboBox*>("fileTypeCombo")->currentText();
      if (confirm) {
        ModalAnswerer::chooseFile(dialog, folder_->path(), "program");
      } else {
        dialog->reject();
      }
    });
    choose({"Управление", "Вставить команду", "Запустить программу или файл"});
    QVERIFY2(answerer.failure().isEmpty(), qPrintable(answerer.failure()));
    QCOMPARE(filterShown, QString("Выберите запускаемый файл (*.*)"));
    QCOMPARE(input()->text(), confirm
                                  ? "_ZAPYSK_" + path("program")
                                  : QString("_ZAPYSK_адрес запускаемой программы или файла..."));
  }

  // What is in view after every turn: the newest line, however the replies
  // wrap; in learning mode the question asked with its answers, also when
  // the pane is paged in the middle of the block.
  void newestLineAndTheQuestionAskedStayInView() {
    QString base;
    for (int group = 1; group <= 6; ++group) {
      for (int answer = 1; answer <= 3; ++answer) {
        base += QString("!Ответ %1 на вопрос %2.#Вопрос номер %2\r\n").arg(answer).arg(group);
      }
    }
    base +=
        "!Я умею говорить, учиться у вас, забывать выученное, упорядочивать свою базу, "
        "объяснять, почему ответил так, и запускать программы конец-один.#что ты умеешь\r\n"
        "!Напишите фразу, на которую я не знаю ответа, а потом ответ на неё: я его "
        "запомню и в следующий раз отвечу, а если нужно много, включите режим "
        "обучения, и я сам буду спрашивать конец-два.#как тебя учить";
    writeFile("Baza.bzk", base);
    start();
    const auto lastShown = [&] { return pane()->shownText().split('\n').last(); };
    for (int turn = 0; turn < 30; ++turn) {
      say(turn % 2 == 0 ? "что ты умеешь" : "как тебя учить");
      QVERIFY2(lastShown().endsWith(turn % 2 == 0 ? "конец-один." : "конец-два."),
               qPrintable(QString("turn %1: %2").arg(turn).arg(lastShown())));
      QVERIFY(pane()->shownText().split('\n').size() <= pane()->linesShown());
    }
    choose({"Управление", "Режим обучения"});
    for (int question = 1; question <= 6; ++question) {
      const QString asked = QString(" Вопрос:  Вопрос номер %1").arg(question);
      QVERIFY2(pane()->shownText().contains(asked), qPrintable(pane()->shownText()));
      QVERIFY(lastShown().startsWith(" Ответ №3:  "));
      if (question < 6) say("ещё ответ");
    }
  }

  void learningModeChangesTheCaption() {
    start();
    choose({"Управление", "Режим обучения"});
    QCOMPARE(window_->windowTitle(), QString("Гомбрик (Режим обучения)"));
    QVERIFY(pane()->text().contains("Включен режим обучения. Теперь я буду задавать вопросы."));
    const QString pane = this->pane()->text();
    choose({"Управление", "Режим обучения"});
    QCOMPARE(window_->windowTitle(), QString("Гомбрик"));
    QCOMPARE(status()->text(), QString(" Режим обучения выключен."));
    QCOMPARE(this->pane()->text(), pane);
  }

  // A text wider than the status line ends in "…" where it is cut, and the
  // tooltip holds it whole; a text that fits is shown as it is, without a
  // tooltip. What is drawn is read back from the screen: the line drawn is
  // the cut text, and that text, shown alone, fits.
  void statusLineEndsALongTextWithAnEllipsis() {
    const QString answer =
        "Жираф — самое высокое животное на земле: шея длинная, ноги длинные, а тёмный язык "
        "достаёт до верхних листьев акации, которых другие звери не достают никогда.";
    writeFile("Baza.bzk", "!" + answer + "#длинно\r\n!Да.#коротко");
    start();
    say("длинно");
    const QString whole = " " + answer;
    QCOMPARE(status()->text(), whole);
    const QString shown = status()->shownLine();
    QVERIFY2(shown.endsWith(QChar(0x2026)) && shown.size() > 20, qPrintable(shown));
    QVERIFY(whole.startsWith(shown.chopped(1)));
    QCOMPARE(status()->toolTip(), whole);

    StaticText alone(StaticText::Layout::centredLine, window_.get());
    alone.setGeometry(status()->geometry());
    alone.setText(shown);
    QCOMPARE(alone.shownLine(), shown);
    QCOMPARE(status()->grab().toImage(), alone.grab().toImage());
    if (const QString shots = qEnvironmentVariable("ZORVAN_SCREENSHOTS"); !shots.isEmpty()) {
      window_->grab().save(shots + "/qt-status-ellipsis.png");
    }

    say("коротко");
    QCOMPARE(status()->shownLine(), QString(" Да."));
    QCOMPARE(status()->toolTip(), QString());
  }

  void forgetAnswersInThePane() {
    const QByteArray before = fileBytes("Baza.bzk");
    start();
    choose({"Редактор", "Отменить (запомнил)"});
    QCOMPARE(lastPaneLine(), QString(" Гомбрик:  Я еще ничему новому от тебя не научился."));
    say("что нового");
    say("хорошо");
    choose({"Редактор", "Отменить (запомнил)"});
    QVERIFY(
        pane()->text().endsWith(" Человек:  Выбрось из головы мое последнее учение.\n"
                                " Гомбрик:  Уже забыл...\n"));
    QVERIFY(!fileBytes("Baza.bzk").contains(cp("Хорошо.")));
  }

  void reorderRewritesTheBase() {
    writeFile("Baza.bzk", "!a#b\r\n!ccc#d\r\n!ee#f");
    start();
    choose({"Управление", "Упорядочить базу"});
    QCOMPARE(fileBytes("Baza.bzk"), QByteArray("!ccc#d\r\n!ee#f\r\n!a#b"));
    QCOMPARE(status()->text(), QString(" База упорядочена: 3 записи."));
    QCOMPARE(pane()->text(), QString());
  }

  // A menu opened with the mouse and closed without choosing «Отменить
  // (запомнил)», then a phrase typed and Enter: the phrase is said, and the
  // record taught stays. With a style whose menu bar keeps the keyboard
  // after Escape (Windows), the letters would go to the bar and Enter would
  // open «Редактор» on its first item.
  void strayKeysNeverReachTheMenu_data() {
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("closing");
    for (const char* style : {"Windows", "Fusion"}) {
      for (const char* closing : {"Escape", "click elsewhere", "item chosen"}) {
        QTest::addRow("%s, %s", style, closing) << style << closing;
      }
    }
  }

  void strayKeysNeverReachTheMenu() {
    QFETCH(QString, style);
    QFETCH(QString, closing);
    start();
    auto* bar = window_->findChild<QMenuBar*>();
    std::unique_ptr<QStyle> barStyle(QStyleFactory::create(style));
    QVERIFY(barStyle != nullptr);
    bar->setStyle(barStyle.get());
    say("что нового");
    say("хорошо");
    const QByteArray taught = fileBytes("Baza.bzk");
    QVERIFY(taught.endsWith(cp("\r\n!Хорошо.#Что нового.")));

    QAction* opened =
        actionNamed(bar->actions(), closing == "item chosen" ? "Управление" : "Редактор");
    QVERIFY(opened != nullptr && opened->menu() != nullptr);
    QMenu* menu = opened->menu();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(opened).center());
    QTRY_VERIFY(menu->isVisible());
    if (closing == "Escape") {
      pressKey(Qt::Key_Escape);
    } else if (closing == "click elsewhere") {
      const QPoint onPane = pane()->mapToGlobal(pane()->rect().center());
      QTest::mouseClick(menu, Qt::LeftButton, {}, menu->mapFromGlobal(onPane));
    } else {
      QAction* similar = actionNamed(menu->actions(), "Понимать похожие слова");
      QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(similar).center());
      QVERIFY(similar->isChecked());
    }
    QTRY_VERIFY(!menu->isVisible());
    // The offscreen platform leaves the closed menu the active window; a
    // desktop gives the activation back to the window, as here.
    window_->activateWindow();
    QTRY_COMPARE(QGuiApplication::focusWindow(), window_->windowHandle());
    typeAndEnter("привет");
    QVERIFY2(pane()->text().endsWith(" Человек:  Привет.\n Гомбрик:   Привет, человек!\n"),
             qPrintable(pane()->text()));
    QVERIFY(!pane()->text().contains("Выбрось из головы"));
    QCOMPARE(fileBytes("Baza.bzk"), taught);
    QVERIFY(input()->hasFocus());
    bar->setStyle(nullptr);
  }

  void emptyMenuBarItemDoesNothing() {
    start();
    say("привет");
    input()->setText("набрано");
    const QString paneBefore = pane()->text();
    QList<QAction*> bar = window_->findChild<QMenuBar*>()->actions();
    QCOMPARE(bar.size(), 3);
    QCOMPARE(bar[1]->text(), QString());
    bar[1]->trigger();
    QCOMPARE(pane()->text(), paneBefore);
    QCOMPARE(input()->text(), QString("набрано"));
    QVERIFY(window_->isVisible());
  }

  void closingShutsDownOnce_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("escape") << "escape";
    QTest::newRow("close box") << "close";
    QTest::newRow("exit directive") << "exit";
  }

  void closingShutsDownOnce() {
    QFETCH(QString, how);
    writeFile("Baza.bzk", "!Привет!#привет\r\n!_EXIT_#пока");
    start();
    say("привет");
    if (how == "escape") QTest::keyClick(input(), Qt::Key_Escape);
    if (how == "close") window_->close();
    if (how == "exit") say("пока");  // says goodbye, waits three seconds, closes
    QVERIFY(!window_->isVisible());
    if (how == "exit") {
      QVERIFY(pane()->text().endsWith(" Гомбрик:   Пока... (Закрытие через 3 секунды)"));
    }
    // The log holds the whole conversation, the lines still in the pane included.
    const QByteArray log = fileBytes("Log.txt");
    QCOMPARE(log, cp(QString(pane()->text()).replace("\n", "\r\n")));
    QVERIFY(log.startsWith(cp(" Человек:  Привет.\r\n Гомбрик:   Привет!\r\n")));
    QVERIFY(fileBytes("par.ini") != "<missing>");
    QCOMPARE(historyBlocks(), 1);
    // Closing again, exec() returning and the window going away save nothing twice.
    window_->close();
    window_->finish();
    window_.reset();
    QCOMPARE(historyBlocks(), 1);
    QCOMPARE(fileBytes("Log.txt"), log);
  }

  void coloursAreLightGreyOnBrown() {
    start();
    say("привет");
    const QColor brown(134, 62, 34);
    const QColor grey(200, 200, 200);
    const QList<QWidget*> controls = {window_.get(), pane(), status(), input(),
                                      window_->findChild<QPushButton*>(kSayButtonName)};
    for (QWidget* control : controls) {
      QCOMPARE(control->palette().color(control->backgroundRole()), brown);
      QCOMPARE(control->palette().color(control->foregroundRole()), grey);
    }
    // And as drawn: the inside of each control is brown, its text grey.
    for (QWidget* control : {static_cast<QWidget*>(pane()), static_cast<QWidget*>(status()),
                             static_cast<QWidget*>(input())}) {
      const QImage image = control->grab().toImage();
      QCOMPARE(QColor(image.pixel(image.width() - 4, image.height() / 2)), brown);
    }
    input()->setText("ЖЖЖ");
    for (QWidget* control : {static_cast<QWidget*>(pane()), static_cast<QWidget*>(input())}) {
      const QImage image = control->grab().toImage();
      bool greyText = false;
      for (int y = 0; y < image.height() && !greyText; ++y) {
        for (int x = 0; x < image.width() && !greyText; ++x) {
          greyText = QColor(image.pixel(x, y)) == grey;
        }
      }
      QVERIFY2(greyText, qPrintable(control->objectName()));
    }
  }

  void paneBreaksWordsTooLongForALine() {
    start();
    // Four hundred letters in one word: five lines' worth or more, broken
    // where each line ends instead of running off the pane's right edge. With
    // the bot's reply below, text reaches past the fifth line only then.
    input()->setText(QString(400, QChar(u'ж')));
    QTest::keyClick(input(), Qt::Key_Return);
    const QImage image = pane()->grab().toImage();
    const int lineHeight = pane()->fontMetrics().lineSpacing();
    const QColor grey(200, 200, 200);
    bool textBelowFifthLine = false;
    for (int y = 5 * lineHeight + 2; y < image.height() - 2 && !textBelowFifthLine; ++y) {
      for (int x = 2; x < image.width() - 2 && !textBelowFifthLine; ++x) {
        textBelowFifthLine = QColor(image.pixel(x, y)) == grey;
      }
    }
    QVERIFY(textBelowFifthLine);
  }

  // The design's size in dialog units is the window's size at the start
  // and its smallest.
  void windowOpensAtItsSizeInDialogUnits() {
    start();
    const DialogBaseUnits units = window_->baseUnits();
    QCOMPARE(window_->minimumSize(), window_->size());
    const int menuHeight = window_->findChild<QMenuBar*>()->height();
    QCOMPARE(window_->width(), dialogX(units, 333));
    QCOMPARE(window_->height(), menuHeight + dialogY(units, 266));
    QCOMPARE(input()->geometry(), dialogRect(units, 3, 250, 328, 13).translated(0, menuHeight));
    QVERIFY(!window_->windowIcon().isNull());
    QCOMPARE(window_->windowIcon().availableSizes(), (QList<QSize>{{16, 16}, {32, 32}, {48, 48}}));
  }

  // A larger window gives the pane the room and a larger font shows fewer
  // lines; after either the newest line is in view. The font size is kept
  // for the next run.
  void resizingAndZoomingKeepTheNewestLineInView() {
    start();
    for (int turn = 0; turn < 12; ++turn) say(QString("фраза номер %1 и ещё слова").arg(turn));
    const auto newestInView = [&] {
      return pane()->shownText().split('\n').last() == " Гомбрик:   Привет, человек!";
    };
    say("привет");
    QVERIFY(newestInView());
    const int designLines = pane()->linesShown();
    const QSize designSize = window_->size();

    window_->resize(designSize.width() + 300, designSize.height() + 200);
    QTRY_VERIFY(pane()->width() > 600 && pane()->linesShown() > designLines);
    QCOMPARE(input()->geometry().bottom() + 1 + 6, window_->height());
    QVERIFY(newestInView());

    window_->resize(designSize);
    QTRY_COMPARE(pane()->linesShown(), designLines);
    for (int step = 0; step < 2; ++step)
      QTest::keyClick(input(), Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(window_->zoom(), 125);
    QVERIFY(pane()->linesShown() < designLines);
    QVERIFY(input()->font().pointSizeF() > window_->font().pointSizeF());
    QVERIFY(newestInView());
    QCOMPARE(fileBytes("Nastroyki.ini"), QByteArray("Masshtab=125\r\n"));

    window_.reset();
    start();
    QCOMPARE(window_->zoom(), 125);
    QTest::keyClick(input(), Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(window_->zoom(), 100);
    QCOMPARE(pane()->linesShown(), designLines);
    QCOMPARE(fileBytes("Nastroyki.ini"), QByteArray("Masshtab=100\r\n"));
  }

  void programFolderIsTheExecutables() {
    QCOMPARE(QFile::decodeName(QByteArray::fromStdString(executableFolder())),
             QCoreApplication::applicationDirPath());
  }

  void closeSignalsSaveOnce_data() {
    QTest::addColumn<int>("signalNumber");
    // What is open over the window when the signal arrives.
    QTest::addColumn<QString>("over");
    QTest::newRow("SIGTERM") << int(SIGTERM) << QString();
    QTest::newRow("SIGHUP") << int(SIGHUP) << QString();
    QTest::newRow("SIGINT") << int(SIGINT) << QString();
    QTest::newRow("SIGTERM over the file dialog") << int(SIGTERM) << "file dialog";
    QTest::newRow("SIGTERM over the editor") << int(SIGTERM) << "editor";
    QTest::newRow("SIGTERM over the editor's question") << int(SIGTERM) << "editor's question";
    QTest::newRow("SIGHUP over «Почему?»") << int(SIGHUP) << "why";
    QTest::newRow("SIGTERM over unsaved typing in the editor") << int(SIGTERM) << "unsaved";
    QTest::newRow("SIGTERM over the question about unsaved typing")
        << int(SIGTERM) << "unsaved question";
  }

  void closeSignalsSaveOnce() {
    QFETCH(int, signalNumber);
    QFETCH(QString, over);
    start();
    say("привет");
    say("что нового");
    say("хорошо");  // taught: the base is reordered when the window closes
    if (!over.isEmpty()) {
      // The signal arrives while a dialog is open; the window must close it
      // itself, well before the answerer's limit.
      bool dialogSeen = false;
      bool unsavedAsked = false;
      ModalAnswerer answerer(window_.get(), [&](QWidget* modal) {
        if (over.startsWith("unsaved") && qobject_cast<EditorDialog*>(modal) != nullptr) {
          // Typing in the form that is not saved: the close of the program
          // drops it without asking; Закрыть asks.
          QTimer::singleShot(0, modal, [modal, over, signalNumber] {
            modal->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(modal));
            modal->findChild<QLineEdit*>(kEditorAnswerName)->setText("Не сохранено.");
            if (over == "unsaved") {
              kill(getpid(), signalNumber);
            } else {
              QTest::mouseClick(modal->findChild<QPushButton*>(kEditorCloseName), Qt::LeftButton);
            }
          });
          dialogSeen = over == "unsaved";
          return;
        }
        if (over == "unsaved") unsavedAsked = qobject_cast<QMessageBox*>(modal) != nullptr;
        if (over == "unsaved question") dialogSeen = qobject_cast<QMessageBox*>(modal) != nullptr;
        if (over == "editor's question" && qobject_cast<EditorDialog*>(modal) != nullptr) {
          // Delete on the list asks before removing the selected record.
          QTimer::singleShot(0, modal, [modal] {
            modal->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(modal));
            auto* list = modal->findChild<QTableView*>(kEditorListName);
            list->setFocus();
            QTest::keyClick(list, Qt::Key_Delete);
          });
          return;
        }
        if (over == "file dialog") dialogSeen = qobject_cast<QFileDialog*>(modal) != nullptr;
        if (over == "editor") dialogSeen = qobject_cast<EditorDialog*>(modal) != nullptr;
        if (over == "editor's question") dialogSeen = qobject_cast<QMessageBox*>(modal) != nullptr;
        if (over == "why") dialogSeen = qobject_cast<WhyDialog*>(modal) != nullptr;
        kill(getpid(), signalNumber);
      });
      if (over == "file dialog") {
        choose({"Управление", "Вставить команду", "Запустить программу или файл"});
      } else {
        QTest::keyClick(input(), over == "why" ? Qt::Key_F3 : Qt::Key_F4);
      }
      QVERIFY2(answerer.failure().isEmpty(), qPrintable(answerer.failure()));
      QVERIFY(dialogSeen);
      QVERIFY(!unsavedAsked);
    } else {
      kill(getpid(), signalNumber);
    }
    QTRY_VERIFY(!window_->isVisible());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    const QByteArray log = fileBytes("Log.txt");
    QVERIFY(log.startsWith(cp(" Человек:  Привет.\r\n Гомбрик:   Привет, человек!\r\n")));
    QVERIFY(log.endsWith(cp(" Гомбрик:  Понятно... Запомнил...\r\n")));
    QCOMPARE(historyBlocks(), 1);
    QVERIFY(fileBytes("par.ini") != "<missing>");
    QVERIFY(fileBytes("Baza.bzk").contains(cp("!Хорошо.#Что нового.")));
    // Every record is still there: a question cancelled removes nothing.
    int records = 0;
    for (const QByteArray& line : fileBytes("Baza.bzk").split('\n'))
      records += line.startsWith('!');
    QCOMPARE(records, 3);
    QVERIFY(!fileBytes("Baza.bzk").contains(cp("Не сохранено.")));
    // A second signal, exec() returning and the window going away save nothing twice.
    kill(getpid(), signalNumber);
    QTest::qWait(50);
    window_->finish();
    window_.reset();
    QCOMPARE(historyBlocks(), 1);
    QCOMPARE(fileBytes("Log.txt"), log);
  }

  void pastedLinesBecomeOneLine_data() {
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("expected");
    QTest::newRow("line feeds") << "один\nдва\n\nтри\n"
                                << "один два  три ";
    QTest::newRow("CR LF") << "один\r\nдва\rтри"
                           << "один два три";
    QString lines;
    for (int i = 0; i < 3000; ++i) lines += "строка\n";
    QTest::newRow("3000 lines") << lines << QString("строка ").repeated(429).left(kInputMaxLength);
  }

  void pastedLinesBecomeOneLine() {
    QFETCH(QString, pasted);
    QFETCH(QString, expected);
    start();
    type("начало ");
    QGuiApplication::clipboard()->setText(pasted);
    QTest::keyClick(input(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(input()->text(), ("начало " + expected).left(kInputMaxLength));
    // Nothing is sent until Enter, and then one phrase.
    QCOMPARE(pane()->text(), QString());
    QTest::keyClick(input(), Qt::Key_Return);
    QCOMPARE(pane()->text().count(" Человек:  "), 1);
    QCOMPARE(pane()->text().count(" Гомбрик:  "), 1);
  }

  void upAndDownRecallEarlierPhrases() {
    start();
    say("привет");
    say("как тебя зовут?");
    say("");  // silence is not kept
    type("черно");
    QTest::keyClick(input(), Qt::Key_Up);
    QCOMPARE(input()->text(), QString("как тебя зовут?"));  // as typed, not as shown
    QTest::keyClick(input(), Qt::Key_Up);
    QCOMPARE(input()->text(), QString("привет"));
    QTest::keyClick(input(), Qt::Key_Up);
    QCOMPARE(input()->text(), QString("привет"));
    QTest::keyClick(input(), Qt::Key_Down);
    QCOMPARE(input()->text(), QString("как тебя зовут?"));
    QTest::keyClick(input(), Qt::Key_Down);
    QCOMPARE(input()->text(), QString("черно"));
    QCOMPARE(input()->cursorPosition(), 5);

    // A recalled phrase is sent as if typed: sentence-cased and answered.
    QTest::keyClick(input(), Qt::Key_Up);
    QTest::keyClick(input(), Qt::Key_Up);
    QTest::keyClick(input(), Qt::Key_Return);
    QVERIFY(pane()->text().endsWith(" Человек:  Привет.\n Гомбрик:   Привет, человек!\n"));
    QTest::keyClick(input(), Qt::Key_Up);
    QCOMPARE(input()->text(), QString("привет"));
    // The menu's last phrase is still the sentence-cased one.
    choose({"Управление", "Последняя фраза"});
    QCOMPARE(input()->text(), QString("Привет."));
  }

  void scrollingShowsTheEarlierConversationOnly() {
    start();
    // Eighteen turns page the pane once: the first turns are in the log only.
    for (int turn = 1; turn <= 18; ++turn) say(QString("фраза номер %1").arg(turn));
    QVERIFY(!pane()->text().contains("Фраза номер 1."));
    const QString paneBefore = pane()->text();
    const std::string displayBefore = window_->state().displayText;
    const QByteArray logBefore = fileBytes("Log.txt");
    const QPixmap paneLook = pane()->grab();
    QVERIFY(!window_->showingEarlier());

    for (const QString how : {"PgUp", "wheel"}) {
      qInfo() << "scrolling with" << how;
      for (int step = 0; step < 50 && !earlier()->shownText().contains("Фраза номер 1."); ++step) {
        if (how == "PgUp") {
          QTest::keyClick(input(), Qt::Key_PageUp);
        } else {
          turnWheel(1);
        }
        QVERIFY(window_->showingEarlier());
      }
      QVERIFY(earlier()->shownText().startsWith(" Человек:  Фраза номер 1.\n"));
      // In the pane's place and colours; the pane itself unchanged.
      QCOMPARE(window_->childAt(pane()->geometry().center()), earlier());
      QCOMPARE(earlier()->geometry(), pane()->geometry());
      QCOMPARE(earlier()->palette().color(earlier()->backgroundRole()), QColor(134, 62, 34));
      QCOMPARE(earlier()->palette().color(earlier()->foregroundRole()), QColor(200, 200, 200));
      QCOMPARE(pane()->text(), paneBefore);
      QCOMPARE(window_->state().displayText, displayBefore);
      QCOMPARE(fileBytes("Log.txt"), logBefore);
      // Further back there is nothing; forward again, the pane comes back.
      QTest::keyClick(input(), Qt::Key_PageUp);
      QVERIFY(earlier()->shownText().startsWith(" Человек:  Фраза номер 1.\n"));
      for (int step = 0; step < 50 && window_->showingEarlier(); ++step) {
        if (how == "PgUp") {
          QTest::keyClick(input(), Qt::Key_PageDown);
        } else {
          turnWheel(-1);
        }
      }
      QVERIFY(!window_->showingEarlier());
      QCOMPARE(pane()->grab().toImage(), paneLook.toImage());
    }

    // One notch back: three earlier lines, then the pane's lines as the pane
    // shows them.
    turnWheel(1);
    QVERIFY(window_->showingEarlier());
    const QStringList shown = earlier()->shownText().split('\n');
    const QStringList paneShown = pane()->shownText().split('\n');
    QVERIFY(paneShown.size() > 3);
    QCOMPARE(shown.mid(3), paneShown.mid(0, shown.size() - 3));
    QTest::keyClick(input(), Qt::Key_End);
    QVERIFY(!window_->showingEarlier());
    QTest::keyClick(input(), Qt::Key_PageUp);
    // The next turn returns to the newest lines.
    say("привет");
    QVERIFY(!window_->showingEarlier());
    QVERIFY(pane()->text().endsWith(" Гомбрик:   Привет, человек!\n"));
  }

  void recallAndScrollingWriteTheSameFiles() {
    // The same conversation twice: typed plainly, then with phrases recalled
    // and the view scrolled in between. Every file must come out the same.
    const auto converse = [&](bool recallAndScroll) -> QMap<QString, QByteArray> {
      init();
      start();
      say("привет");
      say("что нового");
      say("хорошо");
      for (int turn = 0; turn < 6; ++turn) {
        if (recallAndScroll) {
          QTest::keyClick(input(), Qt::Key_Up);  // "хорошо"
          QTest::keyClick(input(), Qt::Key_Up);  // "что нового"
          QTest::keyClick(input(), Qt::Key_PageUp);
          turnWheel(2);
          turnWheel(-1);
          QTest::keyClick(input(), Qt::Key_Return);
          QTest::keyClick(input(), Qt::Key_PageUp);
          type("как тебя зовут");
          QTest::keyClick(input(), Qt::Key_Up);
          QTest::keyClick(input(), Qt::Key_Down);
          QTest::keyClick(input(), Qt::Key_Return);
        } else {
          say("что нового");
          say("как тебя зовут");
        }
      }
      choose({"Управление", "Режим обучения"});
      say("ответ");
      if (recallAndScroll) turnWheel(5);
      QTest::keyClick(input(), Qt::Key_Escape);
      QMap<QString, QByteArray> files;
      for (const QString name : {"Baza.bzk", "Log.txt", "Log_Istoriya.txt", "par.ini"}) {
        files[name] = fileBytes(name);
      }
      cleanup();
      return files;
    };
    const QMap<QString, QByteArray> plain = converse(false);
    const QMap<QString, QByteArray> recalled = converse(true);
    QVERIFY(plain["Log.txt"].contains(cp("Хорошо.")));
    for (auto file = plain.cbegin(); file != plain.cend(); ++file) {
      QCOMPARE(recalled[file.key()], file.value());
    }
  }

  void launchDirectiveRunsExactlyTheFileNamed_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("said");
    QTest::addColumn<bool>("runs");
    // "./zorvan-probe" is in the current folder: "/zorvan-probe" is not it.
    QTest::newRow("root") << "_ZAPYSK_/zorvan-probe"
                          << " Гомбрик:  Я не могу запустить zorvan-probe, так как не нашел его "
                             "по адресу /"
                          << false;
    // Found on PATH (the folder bin/ of the program folder), not in the current folder.
    QTest::newRow("bare name") << "_ZAPYSK_zorvan-on-path"
                               << " Гомбрик:  Запускаю..." << true;
    QTest::newRow("bare name only here") << "_ZAPYSK_zorvan-probe"
                                         << " Гомбрик:  Я не могу запустить zorvan-probe, так "
                                            "как не нашел его по адресу "
                                         << false;
  }

  void launchDirectiveRunsExactlyTheFileNamed() {
    QFETCH(QString, answer);
    QFETCH(QString, said);
    QFETCH(bool, runs);
    QVERIFY(QDir(folder_->path()).mkdir("bin"));
    for (const QString& program : {QString("zorvan-probe"), QString("bin/zorvan-on-path")}) {
      QFile script(path(program));
      QVERIFY(script.open(QIODevice::WriteOnly));
      script.write("#!/bin/sh\necho ran > '" + path("ran.txt").toUtf8() + "'\n");
      script.close();
      QVERIFY(script.setPermissions(script.permissions() | QFile::ExeOwner));
    }
    writeFile("Baza.bzk", "!" + answer + "#запусти");
    const QString savedFolder = QDir::currentPath();
    const QByteArray savedPath = qgetenv("PATH");
    QDir::setCurrent(folder_->path());
    qputenv("PATH", path("bin").toUtf8() + ":" + savedPath);
    start();
    say("запусти");
    QDir::setCurrent(savedFolder);
    qputenv("PATH", savedPath);
    QCOMPARE(lastPaneLine(), said);
    if (runs) {
      QTRY_COMPARE_WITH_TIMEOUT(fileBytes("ran.txt"), QByteArray("ran\n"), 10000);
    } else {
      // Nothing was started that could still write it.
      QCOMPARE(window_->launcher().started(), std::size_t{0});
      QCOMPARE(fileBytes("ran.txt"), QByteArray("<missing>"));
    }
  }

  void fileDialogRefusesPathsTheBaseCannotStore_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("hash") << "pro#gram";
    QTest::newRow("outside Windows-1251") << "日本";
  }

  void fileDialogRefusesPathsTheBaseCannotStore() {
    QFETCH(QString, name);
    writeFile(name, "");
    start();
    say("привет");
    input()->setText("набрано");
    QString message;
    ModalAnswerer answerer(window_.get(), [&](QWidget* modal) {
      if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
        ModalAnswerer::chooseFile(dialog, folder_->path(), name);
      } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        message = box->text();
        box->accept();
      }
    });
    choose({"Управление", "Вставить команду", "Запустить программу или файл"});
    QVERIFY2(answerer.failure().isEmpty(), qPrintable(answerer.failure()));
    QVERIFY2(message.contains("нельзя записать в базу"), qPrintable("message shown: " + message));
    // Nothing inserted: the box keeps what it held, and Enter sends it as typed.
    QCOMPARE(input()->text(), QString("набрано"));
    QTest::keyClick(input(), Qt::Key_Return);
    QVERIFY(pane()->text().contains(" Человек:  Набрано."));
  }

  void launchingStartsProgramsInTheirFolder() {
    QVERIFY(!launchThroughWindow("missing", folder_->path()));
    QFile script(path("started.sh"));
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\npwd > started.txt\n");
    script.close();
    QVERIFY(script.setPermissions(script.permissions() | QFile::ExeOwner));
    QVERIFY(launchThroughWindow("started.sh", folder_->path()));
    QTRY_COMPARE_WITH_TIMEOUT(fileBytes("started.txt").trimmed(), folder_->path().toUtf8(), 10000);
  }

  // The check mark of «Понимать похожие слова» shows what "Nastroyki.ini"
  // keeps: a switch the file cannot keep (a folder in its place) leaves the
  // mark as it was, and the status line says why.
  void similarWordsSwitchShowsWhatIsKept() {
    start();
    QAction* item = nullptr;
    for (QAction* menu : window_->findChild<QMenuBar*>()->actions()) {
      if (menu->menu() == nullptr) continue;
      for (QAction* action : menu->menu()->actions()) {
        if (action->text() == "Понимать похожие слова") item = action;
      }
    }
    QVERIFY(item != nullptr && item->isCheckable());
    QVERIFY(!item->isChecked());
    choose({"Управление", "Понимать похожие слова"});
    QVERIFY(item->isChecked());
    QCOMPARE(fileBytes("Nastroyki.ini"), QByteArray("PonimatPohozhie=1\r\n"));
    QCOMPARE(status()->text(), QString());

    QVERIFY(QFile::remove(path("Nastroyki.ini")));
    QVERIFY(QDir(folder_->path()).mkdir("Nastroyki.ini"));
    choose({"Управление", "Понимать похожие слова"});
    QVERIFY(item->isChecked());
    QCOMPARE(status()->text(),
             QString(" Не могу записать файл Nastroyki.ini, поэтому оставляю как было: похожие "
                     "слова понимаю."));
    QVERIFY(QFileInfo(path("Nastroyki.ini")).isDir());
  }

  // The input box's placeholder says what Enter does next; the pane, the
  // status line and the files are those of the same turns without it.
  void placeholderTellsTheTeachingStage() {
    start();
    QCOMPARE(input()->placeholderText(), QString("Напишите фразу и нажмите Enter"));
    say("что нового");
    QCOMPARE(input()->placeholderText(),
             QString("Следующая фраза станет ответом на «Что нового.». Пустая строка — не учить."));
    say("всё # хорошо");
    QCOMPARE(status()->text(),
             QString(" Знак \"#\" в ответе я запомнить не могу: он разделяет вопросы в базе. "
                     "Напиши ответ без него или отправь пустую строку."));
    QVERIFY(input()->placeholderText().startsWith("Следующая фраза станет ответом на «Что"));
    say("хорошо");
    QCOMPARE(input()->placeholderText(), QString());
    QCOMPARE(status()->text(), QString(" Понятно... Запомнил..."));
    choose({"Управление", "Режим обучения"});
    QVERIFY2(input()->placeholderText().contains("«привет#здравствуй»"),
             qPrintable(input()->placeholderText()));
    QVERIFY(input()->placeholderText().contains("пропустить"));
    choose({"Управление", "Режим обучения"});
    QCOMPARE(input()->placeholderText(), QString());
    QCOMPARE(pane()->text(),
             QString(" Человек:  Что нового.\n"
                     " Гомбрик:   Не понял... Научи меня отвечать на это. Если не хочешь - "
                     "отправь пустую строку.\n"
                     " Человек:  Всё # хорошо.\n"
                     " Гомбрик:  Знак \"#\" в ответе я запомнить не могу: он разделяет вопросы в "
                     "базе. Напиши ответ без него или отправь пустую строку.\n"
                     " Человек:  Хорошо.\n"
                     " Гомбрик:  Понятно... Запомнил...\n"
                     " Гомбрик:  Включен режим обучения. Теперь я буду задавать вопросы.\n"
                     "\n Вопрос:  привет#здравствуй\n"
                     " Ответ №1:  Привет, человек!\n"));
    QCOMPARE(fileBytes("Baza.bzk"), cp("!Привет, человек!#привет#здравствуй\r\n"
                                       "!Меня зовут Гомбрик.#как тебя зовут\r\n"
                                       "!Хорошо.#Что нового."));
  }
};

}  // namespace zorvan::qt

QTEST_MAIN(zorvan::qt::ZorvanWindowTest)
#include "zorvan_window_test.moc"
