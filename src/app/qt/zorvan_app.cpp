#include "app/qt/zorvan_app.h"

#include "app/qt/qt_text.h"
#include "app/qt/zorvan_window.h"

namespace zorvan::qt {

CZorvanApp::CZorvanApp(int& argc, char** argv) : QApplication(argc, argv) {}

int CZorvanApp::initInstance() {
  ZorvanWindow window(commandLine());
  setWindowIcon(window.windowIcon());
  window.exec();
  // Closing has saved the files already, unless exec() ended some other way.
  window.finish();
  return 0;
}

std::string CZorvanApp::commandLine() {
  return "\"" + fromQt(QCoreApplication::applicationFilePath()) + "\"";
}

}  // namespace zorvan::qt
