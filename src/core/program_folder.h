// The program folder, where every data file lives.
#pragma once

#include <string>
#include <string_view>

namespace zorvan {

// The folder of the program from its command line (the quoted path of the
// executable, possibly followed by arguments): the first character is
// dropped, "\" becomes "/", and the folder is everything before the last "/"
// of the rest; empty when there is none. The command line counts up to 2999
// characters; the rest is ignored. For a Windows command line, given in
// UTF-8.
std::string deriveProgramFolder(std::string_view commandLine);

// The folder of the running executable as the system names it (the bytes of
// the name, whatever characters they hold), without a trailing "/"; empty for
// an executable at the root. The working folder "." where the system does
// not tell it.
std::string executableFolder();

}  // namespace zorvan
