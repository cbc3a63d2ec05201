/*
 * Resolves a name against a folder, then tries a detached process for an executable file and the
 * desktop's handler for whatever that did not start.
 */
#include "app/qt/launch.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace zorvan::qt {

bool launchFile(const QString& file, const QString& folder) {
  const QDir directory = folder.isEmpty() ? QDir::current() : QDir(folder);
  const QFileInfo target(directory.filePath(file));
  // A folder passes this check too and goes to the desktop's handler.
  if (!target.exists()) return false;
  const QString path = target.absoluteFilePath();
  if (target.isFile() && target.isExecutable() &&
      QProcess::startDetached(path, {}, directory.absolutePath())) {
    return true;
  }
  return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace zorvan::qt
