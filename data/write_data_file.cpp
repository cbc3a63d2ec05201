// Writes a data file of the bot from its readable source.
//
//   zorvan_write_data_file by-length|as-listed <source.txt> <output>
//
// The source is UTF-8 text. Every line that begins with "!" is one line of the
// data file, marker included; every other line (blank, or a note for the
// reader) is left out. The output holds those lines in Windows-1251 with CR LF
// between them and no line break after the last, as the bot itself writes its
// files. "by-length" puts the lines in the order in which the bot keeps its
// knowledge base, longest first and equal lengths as listed, so the bot's own
// reordering leaves the file as it is; "as-listed" keeps the source's order.
//
// A character that Windows-1251 cannot hold, or text that is not UTF-8, stops
// the build with the line it stands on: nothing may be lost silently.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "text/cp1251.h"

namespace {

bool toCp1251(std::string_view utf8, std::string* out) {
  std::size_t i = 0;
  while (i < utf8.size()) {
    const std::size_t start = i;
    const char32_t cp = zorvan::decodeUtf8(utf8, i);
    const char byte = zorvan::cp1251FromCodePoint(cp);
    if (cp == 0xFFFD || (byte == '?' && cp != U'?')) {
      std::cerr << "no Windows-1251 character for \"" << utf8.substr(start, i - start) << "\"\n";
      return false;
    }
    out->push_back(byte);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 ||
      (std::string_view(argv[1]) != "by-length" && std::string_view(argv[1]) != "as-listed")) {
    std::cerr << "usage: zorvan_write_data_file by-length|as-listed <source.txt> <output>\n";
    return 2;
  }
  const bool byLength = std::string_view(argv[1]) == "by-length";

  std::ifstream in(argv[2], std::ios::binary);
  if (!in) {
    std::cerr << argv[2] << ": cannot read\n";
    return 1;
  }
  std::vector<std::string> lines;
  std::string line;
  int lineNumber = 0;
  while (std::getline(in, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line.front() != '!') continue;
    std::string bytes;
    if (!toCp1251(line, &bytes)) {
      std::cerr << argv[2] << ":" << lineNumber << ": cannot be written in Windows-1251\n";
      return 1;
    }
    lines.push_back(std::move(bytes));
  }

  if (byLength) {
    std::stable_sort(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) {
      return a.size() > b.size();
    });
  }

  std::ostringstream text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text << "\r\n";
    text << lines[i];
  }

  // Written beside the output and renamed over it, so that a build stopped
  // halfway never leaves half a file that looks up to date.
  const std::string partial = std::string(argv[3]) + ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out << text.str();
    if (!out.flush()) {
      std::cerr << partial << ": cannot write\n";
      return 1;
    }
  }
  std::error_code ec;
  std::filesystem::rename(partial, argv[3], ec);
  if (ec) {
    std::cerr << argv[3] << ": cannot write\n";
    return 1;
  }
  return 0;
}
