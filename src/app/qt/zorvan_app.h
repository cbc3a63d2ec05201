// CZorvanApp: the application. It shows the main window modally, with the
// executable's own folder as the program folder, and ends when the window
// closes.
#pragma once

#include <QApplication>
#include <QTranslator>

namespace zorvan::qt {

class CZorvanApp : public QApplication {
 public:
  CZorvanApp(int& argc, char** argv);

  // Shows the main window and returns once it has closed and saved its files.
  // The result is the process's exit code: 0.
  int initInstance();

 private:
  QTranslator qtTexts_;
};

}  // namespace zorvan::qt
