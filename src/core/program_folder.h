// The program folder, where every data file lives.
#pragma once

#include <string>
#include <string_view>

namespace zorvan {

// The folder of the program from its command line (the quoted path of the
// executable, possibly followed by arguments): the first character is
// dropped, "\" becomes "/", and the folder is everything before the last "/"
// of the rest; empty when there is none. The command line counts up to 2999
// characters; the rest is ignored.
std::string deriveProgramFolder(std::string_view commandLine);

}  // namespace zorvan
