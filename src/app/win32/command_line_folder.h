// The program folder on Windows, from the process's own command line in its
// UTF-16 form (GetCommandLineW), so that a folder whose name holds characters
// outside Windows-1251 is still found.
#pragma once

#include <string>
#include <string_view>

namespace zorvan::win32 {

// The folder, in UTF-8: of the first 2999 characters of the command line the
// first is dropped (the opening quotation mark when the desktop starts the
// program), every "\" becomes "/", and the folder is everything before the
// last "/"; empty when there is none.
std::string programFolderFromCommandLine(std::u16string_view commandLine);

}  // namespace zorvan::win32
