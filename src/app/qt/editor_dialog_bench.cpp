// How the editor's view keeps up with a full base: opening it on 10000
// records, one keystroke in the search line, and choosing a row at the end
// of the list, each with the view repainted. Runs on Qt's offscreen platform:
//
//   QT_QPA_PLATFORM=offscreen <build>/src/app/qt/editor_dialog_bench
#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <random>
#include <string>

#include "app/qt/editor_dialog.h"
#include "app/qt/qt_text.h"
#include "dialogue/lifecycle.h"
#include "state/chat_state.h"

namespace zorvan::qt {
namespace {

constexpr int kRecords = 10000;

// A base of kRecords lines of Russian-like words, Windows-1251, CR LF: an
// answer of a few words and one to five question variants, some questions
// shared by several records.
QByteArray fullBase() {
  std::mt19937 random(7);
  const QString letters = QString::fromUtf8("абвгдежзиклмнопрстуфхцчшэюя");
  std::vector<QString> words;
  for (int i = 0; i < 3000; ++i) {
    QString word;
    const int length = 3 + static_cast<int>(random() % 8);
    for (int k = 0; k < length; ++k) word += letters[static_cast<int>(random() % letters.size())];
    words.push_back(word);
  }
  const auto phrase = [&](int count) {
    QString text;
    for (int k = 0; k < count; ++k) {
      // Frequent words first, as in a real base.
      const std::size_t rank = static_cast<std::size_t>(random() % 3000) *
                               static_cast<std::size_t>(random() % 3000) / 3000;
      if (k > 0) text += ' ';
      text += words[rank];
    }
    return text;
  };
  QString base;
  for (int record = 0; record < kRecords; ++record) {
    if (record > 0) base += "\r\n";
    QString answer = phrase(2 + static_cast<int>(random() % 8));
    answer[0] = answer[0].toUpper();
    base += '!' + answer + '.';
    const int variants = 1 + static_cast<int>(random() % 5);
    for (int v = 0; v < variants; ++v) base += '#' + phrase(1 + static_cast<int>(random() % 5));
  }
  return QByteArray::fromStdString(fromQt(base));
}

}  // namespace

class EditorDialogBench : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir folder_;
  ChatState state_;

 private slots:
  void initTestCase() {
    QVERIFY(folder_.isValid());
    QFile file(folder_.filePath("Baza.bzk"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(fullBase());
    file.close();
    startUp(&state_, QFile::encodeName(folder_.path()).toStdString());
  }

  void opens() {
    QBENCHMARK {
      EditorDialog editor(&state_);
      editor.show();
      QVERIFY(QTest::qWaitForWindowExposed(&editor));
      editor.repaint();
    }
  }

  void searchKeystroke() {
    EditorDialog editor(&state_);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    auto* search = editor.findChild<QLineEdit*>(kEditorSearchName);
    QBENCHMARK {
      // A letter typed, and taken back: the whole base is filtered twice.
      QTest::sendKeyEvent(QTest::Click, search, Qt::Key_unknown, QString::fromUtf8("о"),
                          Qt::NoModifier);
      editor.repaint();
      QTest::keyClick(search, Qt::Key_Backspace);
      editor.repaint();
    }
    QCOMPARE(static_cast<int>(editor.session().shown().size()), kRecords);
  }

  void rowAtTheEndChosen() {
    EditorDialog editor(&state_);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    auto* list = editor.findChild<QTableView*>(kEditorListName);
    int row = kRecords - 1;
    QBENCHMARK {
      list->selectRow(row);
      editor.repaint();
      row = row == kRecords - 1 ? kRecords - 2 : kRecords - 1;
    }
    QCOMPARE(static_cast<int>(editor.session().selected()) / 2, (kRecords - 1) / 2);
  }
};

}  // namespace zorvan::qt

QTEST_MAIN(zorvan::qt::EditorDialogBench)
#include "editor_dialog_bench.moc"
