// Test support: answers the modal dialogs a command opens while the
// command's own event loop runs, and bounds how long any of them stays open.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <utility>

namespace zorvan::qt {

// Each dialog that becomes the active modal widget over `window` is given to
// `answer` once, as a person would answer it. A dialog still open `limitMs`
// after it appeared (the answer did not close it, or it had none) is rejected
// together with every modal dialog over the window, and failure() says what
// was left open. So the command's nested event loop always returns, and a
// fault fails the test within seconds instead of hanging it.
class ModalAnswerer {
 public:
  using Answer = std::function<void(QWidget* modal)>;

  ModalAnswerer(QWidget* window, Answer answer, int limitMs = 5000)
      : window_(window), answer_(std::move(answer)), limitMs_(limitMs) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
    timer_.start(10);
  }

  // Empty when every dialog was answered and closed in time.
  const QString& failure() const { return failure_; }

  // Types `name` into a file dialog's name box in `folder` and presses Open.
  static void chooseFile(QFileDialog* dialog, const QString& folder, const QString& name) {
    dialog->setDirectory(folder);
    auto* nameBox = dialog->findChild<QLineEdit*>("fileNameEdit");
    if (nameBox != nullptr) nameBox->setText(name);
    static_cast<QDialog*>(dialog)->accept();  // as the Open button does
  }

 private:
  void poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || modal == window_) {
      current_ = nullptr;
      return;
    }
    if (modal != current_) {
      current_ = modal;
      clock_.start();
      if (!answered_.contains(QPointer<QWidget>(modal))) {
        answered_.append(modal);
        answer_(modal);
      }
      return;
    }
    if (clock_.elapsed() < limitMs_) return;
    failure_ +=
        describe(modal) + QString(" was still open %1 ms after it appeared. ").arg(limitMs_);
    closeAll();
  }

  // Rejects every modal dialog over the window, topmost first.
  void closeAll() {
    QWidget* previous = nullptr;
    while (QWidget* modal = QApplication::activeModalWidget()) {
      auto* dialog = qobject_cast<QDialog*>(modal);
      if (modal == window_ || modal == previous || dialog == nullptr) break;
      dialog->reject();
      previous = modal;
    }
    current_ = nullptr;
  }

  static QString describe(QWidget* modal) {
    if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
      auto* nameBox = dialog->findChild<QLineEdit*>("fileNameEdit");
      return QString("The file dialog (folder %1, name box \"%2\", selected %3)")
          .arg(dialog->directory().path(), nameBox ? nameBox->text() : QString("?"),
               dialog->selectedFiles().join(", "));
    }
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      return QString("The message \"%1\"").arg(box->text());
    }
    return QString("The dialog %1 \"%2\"")
        .arg(QString::fromLatin1(modal->metaObject()->className()), modal->windowTitle());
  }

  QWidget* window_;
  Answer answer_;
  int limitMs_;
  QTimer timer_;
  QElapsedTimer clock_;
  QPointer<QWidget> current_;
  QList<QPointer<QWidget>> answered_;
  QString failure_;
};

}  // namespace zorvan::qt
