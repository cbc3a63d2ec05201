// Writes the stem of every word of a file, one a line: the same program built
// for each platform shows that our stemmer gives the same stems everywhere.
//
//   zorvan_stem_words <words> <stems>
//
// Both files are Windows-1251, one word a line (LF or CR LF); the words are
// in small letters, as normalised words are. Stems are written with LF.
#include <fstream>
#include <iostream>
#include <string>

#include "base/russian_stem.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: zorvan_stem_words <words> <stems>\n";
    return 2;
  }
  std::ifstream words(argv[1], std::ios::binary);
  std::ofstream stems(argv[2], std::ios::binary | std::ios::trunc);
  if (!words || !stems) {
    std::cerr << "cannot open the files\n";
    return 1;
  }
  std::string word;
  while (std::getline(words, word)) {
    if (!word.empty() && word.back() == '\r') word.pop_back();
    stems << zorvan::russianStem(word) << '\n';
  }
  return stems ? 0 : 1;
}
