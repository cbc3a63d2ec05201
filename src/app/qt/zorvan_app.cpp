#include "app/qt/zorvan_app.h"

#include <QLibraryInfo>
#include <QLocale>

#include "app/qt/zorvan_window.h"
#include "core/program_folder.h"

namespace zorvan::qt {

CZorvanApp::CZorvanApp(int& argc, char** argv) : QApplication(argc, argv) {
  // Qt's own texts (the file dialog's) in the desktop's language, when Qt's
  // translations are installed; in English otherwise.
  if (qtTexts_.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    installTranslator(&qtTexts_);
  }
}

int CZorvanApp::initInstance() {
  ZorvanWindow window(executableFolder());
  setWindowIcon(window.windowIcon());
  window.exec();
  // Closing has saved the files already, unless exec() ended some other way.
  window.finish();
  return 0;
}

}  // namespace zorvan::qt
