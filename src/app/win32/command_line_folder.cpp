#include "app/win32/command_line_folder.h"

#include "app/win32/wide_text.h"

namespace zorvan::win32 {
namespace {

constexpr std::size_t kMaxCommandLineCharacters = 2999;

// The length in UTF-16 units of the first `characters` characters of text;
// a surrogate pair counts as one character.
std::size_t unitsOfCharacters(std::u16string_view text, std::size_t characters) {
  std::size_t i = 0;
  for (std::size_t n = 0; n < characters && i < text.size(); ++n) {
    const bool pair = text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size() &&
                      text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
    i += pair ? 2 : 1;
  }
  return i;
}

}  // namespace

std::string programFolderFromCommandLine(std::u16string_view commandLine) {
  commandLine = commandLine.substr(0, unitsOfCharacters(commandLine, kMaxCommandLineCharacters));
  std::u16string rest(commandLine.substr(unitsOfCharacters(commandLine, 1)));
  for (char16_t& c : rest) {
    if (c == u'\\') c = u'/';
  }
  const std::size_t slash = rest.rfind(u'/');
  if (slash == std::u16string::npos) return {};
  return utf16ToUtf8(std::u16string_view(rest).substr(0, slash));
}

}  // namespace zorvan::win32
