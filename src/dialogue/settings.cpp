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
constexpr std::string_view kZoom = "Masshtab=";
constexpr std::string_view kNotKeptOn =
    "Не могу записать файл Nastroyki.ini, поэтому оставляю как было: похожие слова понимаю."_cp;
constexpr std::string_view kNotKeptOff =
    "Не могу записать файл Nastroyki.ini, поэтому оставляю как было: похожие слова не понимаю."_cp;
constexpr std::string_view kZoomNotKept =
    "Не могу записать файл Nastroyki.ini: в следующий раз шрифт будет прежнего размера."_cp;

// What the file says, each -1 where it says nothing.
struct Kept {
  int understandSimilar = -1;
  int zoom = -1;
};

// A line's value of the setting named by key ("name="), or -1 for a line
// about something else.
std::string_view valueOf(std::string_view line, std::string_view key) {
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  if (!line.starts_with(key)) return {};
  line.remove_prefix(key.size());
  return line.empty() ? std::string_view("\0", 1) : line;
}

// The first kSettingsBytesRead bytes of the file, in text mode; the last
// line about a setting decides it.
Kept readKept(const ChatState& state) {
  Kept kept;
  TextFileReader reader(dataFilePath(state, kSettingsFileName), kSettingsBytesRead);
  std::string_view piece;
  // One piece, as long as the bytes read: text mode only makes it shorter.
  if (!reader.next(&piece) || reader.status() != FileStatus::ok) return kept;
  while (!piece.empty()) {
    const std::size_t end = std::min(piece.find('\n'), piece.size());
    const std::string_view line = piece.substr(0, end);
    if (const std::string_view value = valueOf(line, kUnderstandSimilar); !value.empty()) {
      kept.understandSimilar = value.starts_with('1') ? 1 : 0;
    }
    if (const std::string_view value = valueOf(line, kZoom); !value.empty()) {
      int number = 0;
      std::size_t digits = 0;
      while (digits < value.size() && digits < 4 && value[digits] >= '0' && value[digits] <= '9') {
        number = number * 10 + (value[digits] - '0');
        ++digits;
      }
      if (digits > 0) kept.zoom = number;
    }
    piece.remove_prefix(std::min(end + 1, piece.size()));
  }
  return kept;
}

// Writes the settings the file is to keep; false when it cannot be written.
bool writeKept(const ChatState& state, const Kept& kept) {
  std::string text;
  if (kept.understandSimilar >= 0) {
    text += std::string(kUnderstandSimilar) + (kept.understandSimilar == 1 ? "1\n" : "0\n");
  }
  if (kept.zoom >= 0) text += std::string(kZoom) + std::to_string(kept.zoom) + "\n";
  // A link is replaced by the folder's own file: it may lead to a file of
  // another folder, or to any file of the person's.
  return rewriteFile(dataFilePath(state, kSettingsFileName), text, Durability::skipFlush,
                     LinkRule::replaceLinks);
}

}  // namespace

void loadSettings(ChatState* state) {
  state->understandSimilar = std::max(0, readKept(*state).understandSimilar);
}

bool toggleUnderstandSimilar(ChatState* state) {
  const int wanted = state->understandSimilar == 1 ? 0 : 1;
  Kept kept = readKept(*state);
  kept.understandSimilar = wanted;
  if (!writeKept(*state, kept)) return false;
  state->understandSimilar = wanted;
  return true;
}

int loadZoom(const ChatState& state) {
  const int zoom = readKept(state).zoom;
  return zoom > 0 ? zoom : kDesignZoom;
}

bool saveZoom(const ChatState& state, int percent) {
  Kept kept = readKept(state);
  kept.zoom = percent;
  return writeKept(state, kept);
}

void keepZoom(ChatState* state, Platform* platform, int percent) {
  if (saveZoom(*state, percent)) return;
  state->statusText = " " + std::string(kZoomNotKept);
  platform->refresh(*state);
  state->statusText.clear();
}

void toggleUnderstandSimilarFromMenu(ChatState* state, Platform* platform) {
  if (toggleUnderstandSimilar(state)) return;
  state->statusText = " " + std::string(state->understandSimilar == 1 ? kNotKeptOn : kNotKeptOff);
  platform->refresh(*state);
  state->statusText.clear();
}

}  // namespace zorvan
