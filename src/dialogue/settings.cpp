#include "dialogue/settings.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "text/cp1251.h"
#include "text/marked_line_reader.h"
#include "text/safe_rewrite.h"
#include "text/text_file.h"

namespace zorvan {
namespace {

using namespace literals;

constexpr std::string_view kUnderstandSimilar = "PonimatPohozhie=";
constexpr std::string_view kNotKeptOn =
    "Не могу записать файл Nastroyki.ini, поэтому оставляю как было: похожие слова понимаю."_cp;
constexpr std::string_view kNotKeptOff =
    "Не могу записать файл Nastroyki.ini, поэтому оставляю как было: похожие слова не понимаю."_cp;

// The value a line gives the setting, or -1 for a line about something else.
int understandSimilarOf(std::string_view line) {
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  if (!line.starts_with(kUnderstandSimilar)) return -1;
  return line.substr(kUnderstandSimilar.size()).starts_with('1') ? 1 : 0;
}

}  // namespace

void loadSettings(ChatState* state) {
  state->understandSimilar = 0;
  TextFileReader reader(dataFilePath(*state, kSettingsFileName), kSettingsBytesRead);
  std::string_view piece;
  // One piece, as long as the bytes read: text mode only makes it shorter.
  if (!reader.next(&piece) || reader.status() != FileStatus::ok) return;
  int value = 0;
  while (!piece.empty()) {
    const std::size_t end = std::min(piece.find('\n'), piece.size());
    if (const int given = understandSimilarOf(piece.substr(0, end)); given >= 0) value = given;
    piece.remove_prefix(std::min(end + 1, piece.size()));
  }
  state->understandSimilar = value;
}

bool toggleUnderstandSimilar(ChatState* state) {
  const int wanted = state->understandSimilar == 1 ? 0 : 1;
  std::string text(kUnderstandSimilar);
  text += wanted == 1 ? "1\n" : "0\n";
  // A link is replaced by the folder's own file: it may lead to a file of
  // another folder, or to any file of the person's.
  if (!rewriteFile(dataFilePath(*state, kSettingsFileName), text, Durability::skipFlush,
                   LinkRule::replaceLinks)) {
    return false;
  }
  state->understandSimilar = wanted;
  return true;
}

void toggleUnderstandSimilarFromMenu(ChatState* state, Platform* platform) {
  if (toggleUnderstandSimilar(state)) return;
  state->statusText = " " + std::string(state->understandSimilar == 1 ? kNotKeptOn : kNotKeptOff);
  platform->refresh(*state);
  state->statusText.clear();
}

}  // namespace zorvan
