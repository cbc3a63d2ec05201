// The program folder, where every data file lives: the folder of the running
// executable, whatever its command line says.
#pragma once

#include <string>
#include <string_view>

namespace zorvan {

// How a system writes a file's full name: with "/" only (POSIX), or with "\"
// and "/" both separating folders (Windows).
enum class PathStyle { posix, windows };

// The folder of the executable whose full name is path: everything before its
// last separator. POSIX names are bytes and are kept as they are, "\" and all;
// an executable at the root "/" gives the empty folder (the data files are
// then "/Baza.bzk" and so on). Windows names get "/" for "\", and lose the
// "\\?\" form ("\\?\C:\Z" is "C:/Z", "\\?\UNC\srv\share" is "//srv/share");
// an executable at a drive's root gives "C:". The result never ends in "/";
// a name without any separator gives the empty folder.
std::string folderOfExecutable(std::string_view path, PathStyle style);

// The folder of the running executable, by folderOfExecutable: on Linux the
// bytes of /proc/self/exe's name, on Windows the name GetModuleFileNameW
// gives, in UTF-8 (long and non-ANSI names whole). The working folder "."
// where the system does not tell it.
std::string executableFolder();

}  // namespace zorvan
