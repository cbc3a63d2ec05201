// Launching a file the way a desktop does: a program is started, any other
// file is opened with the desktop's default handler for its type.
#pragma once

#include <QString>

namespace zorvan::qt {

// Launches file, a name inside folder (the working directory when empty),
// with folder as the working directory. An executable file is started
// directly, with no arguments; anything else (or an executable that cannot be
// started, such as a data file marked executable) goes to the desktop's
// handler. No shell ever sees the name. Returns false when the file does not
// exist or nothing could be started.
bool launchFile(const QString& file, const QString& folder);

}  // namespace zorvan::qt
