// Writes the program folder of the running executable to its standard
// output, nothing else: the tests start it under any command line they like
// and compare what it finds with where it lies.
#include <cstdio>

#include "core/program_folder.h"

int main() {
  const std::string folder = zorvan::executableFolder();
  std::fwrite(folder.data(), 1, folder.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
