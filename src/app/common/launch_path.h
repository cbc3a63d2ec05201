// Paths of the launch directive: whether a path chosen for the launch
// command can be stored in the base, and where a stored path's file lies.
// A record is one line split at "#", in Windows-1251: a path holding "#", a
// line break, or a character the code page has no byte for would be cut or
// changed on the way and later launch some other file.
#pragma once

#include <string>
#include <string_view>

#include "core/program_folder.h"

namespace zorvan {

// path is UTF-8, as the front ends get it from the screen.
bool isStorableLaunchPath(std::string_view utf8Path);

// What the front ends tell the person when they refuse such a path (UTF-8).
inline constexpr std::string_view kUnstorablePathMessage =
    "Этот путь нельзя записать в базу: в нём есть «#», перевод строки или знаки, "
    "которых нет в кодировке Windows-1251. Переименуйте файл или выберите другой.";

// The folder in which the file of a launch directive lies, in the host's
// narrow form (as programFolder, see core/data_files.h). folder is the
// directive's folder as the dialogue gives it to Platform::launchFile:
// Windows-1251, "/" separators, empty for a bare name.
//
// A relative folder ("." of "_ZAPYSK_./x", "sub" of "_ZAPYSK_sub/x") lies in
// the program folder, as the data files do, never in the current folder of
// the process, which depends on how the program was started. With POSIX
// paths "/" begins an absolute folder; with Windows paths "C:/" and
// "//server/share/" do, and a folder from the root of no named drive
// ("/Игры" of "_ZAPYSK_\Игры\x") lies on the program folder's drive (or
// share). An absolute folder is kept as it is, and so is a folder on a named
// drive without a root ("C:Игры"), which Windows keeps a current folder of
// its own for. An empty folder stays empty: a bare name is looked up on the
// search path alone.
std::string launchFolder(std::string_view folder, std::string_view programFolder, PathStyle style);

}  // namespace zorvan
