// CZorvanApp: the application. It shows the main window modally and ends
// when the window closes.
#pragma once

#include <QApplication>
#include <QTranslator>
#include <string>

namespace zorvan::qt {

class CZorvanApp : public QApplication {
 public:
  CZorvanApp(int& argc, char** argv);

  // Shows the main window and returns once it has closed and saved its files.
  // The result is the process's exit code: 0.
  int initInstance();

  // The command line the dialogue takes the program folder from: the quoted
  // absolute path of this program, in Windows-1251.
  static std::string commandLine();

 private:
  QTranslator qtTexts_;
};

}  // namespace zorvan::qt
