/*
 * Keeps the dialogue's settings in a small text file of key=value lines and mirrors four of them
 * in ChatState; the zoom is handed to and from the caller instead. Reading goes through readKept,
 * which turns the file into a Kept. A change reads the file afresh, replaces one field and writes
 * the whole text back, so the other settings keep what the file said rather than what the state
 * holds. The state takes a new value only once the write has succeeded; otherwise the menu
 * functions show the failure in the status line for a single refresh.
 */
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

// The '=' belongs to each key, so the prefix test in valueOf cannot take a longer name for a
// shorter one.
constexpr std::string_view kUnderstandSimilar = "PonimatPohozhie=";
constexpr std::string_view kZoom = "Masshtab=";
constexpr std::string_view kSureAnswersOnly = "OtvechatUverenno=";
constexpr std::string_view kLearnInTalk = "UchitsyaVRazgovore=";
constexpr std::string_view kRussianTime = "VremyaPoRusski=";
constexpr std::string_view kNotKeptOn =
    "Не могу записать файл Nastroyki.ini, поэтому оставляю как было: похожие слова понимаю."_cp;
constexpr std::string_view kNotKeptOff =
    "Не могу записать файл Nastroyki.ini, поэтому оставляю как было: похожие слова не понимаю."_cp;
// Opens the quotation mark that kIsOn, kIsOff and the kLearnStates entries close after the item's
// name.
constexpr std::string_view kNotKept =
    "Не могу записать файл Nastroyki.ini, поэтому оставляю как было: «"_cp;
constexpr std::string_view kIsOn = "» включено."_cp;
constexpr std::string_view kIsOff = "» выключено."_cp;
constexpr std::string_view kSureAnswersOnlyItem = "Отвечать только уверенно"_cp;
constexpr std::string_view kRussianTimeItem = "Время по-русски"_cp;
constexpr std::string_view kLearnInTalkItem = "Учиться в разговоре"_cp;
// Indexed by learnInTalk itself, so the order must follow the setting's values, and a new value
// needs an entry here.
constexpr std::string_view kLearnStates[] = {"» сразу."_cp, "» с проверкой."_cp, "» нет."_cp};
constexpr std::string_view kZoomNotKept =
    "Не могу записать файл Nastroyki.ini: в следующий раз шрифт будет прежнего размера."_cp;

// What the file says, each -1 where it says nothing.
struct Kept {
  int understandSimilar = -1;
  int zoom = -1;
  int sureAnswersOnly = -1;
  int learnInTalk = -1;
  int russianTime = -1;
};

// A line's value of the setting named by key ("name="), or -1 for a line
// about something else.
std::string_view valueOf(std::string_view line, std::string_view key) {
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  if (!line.starts_with(key)) return {};
  line.remove_prefix(key.size());
  // An empty view already means "another setting", so a key with nothing after its '=' yields a
  // single NUL instead. The callers then see the setting as present, with a value that is neither
  // '1' nor a number.
  return line.empty() ? std::string_view("\0", 1) : line;
}

// The number a value begins with (at most four digits), or -1.
int numberOf(std::string_view value) {
  int number = 0;
  std::size_t digits = 0;
  // Four digits keep the number at 9999 or less, so it cannot overflow; "12345" gives 1234 and
  // "80x" gives 80.
  while (digits < value.size() && digits < 4 && value[digits] >= '0' && value[digits] <= '9') {
    number = number * 10 + (value[digits] - '0');
    ++digits;
  }
  return digits > 0 ? number : -1;
}

// The first kSettingsBytesRead bytes of the file, in text mode; the last
// line about a setting decides it.
Kept readKept(const DataFolder& folder) {
  // If the read yields no piece or a status other than ok, this goes back with every field at -1,
  // and the loaders fall back to their defaults.
  Kept kept;
  TextFileReader reader(dataFilePath(folder, kSettingsFileName), kSettingsBytesRead);
  std::string_view piece;
  // One piece, as long as the bytes read: text mode only makes it shorter.
  if (!reader.next(&piece) || reader.status() != FileStatus::ok) return kept;
  while (!piece.empty()) {
    // Without a final line break find returns npos, and the minimum makes the line run to the end
    // of the piece.
    const std::size_t end = std::min(piece.find('\n'), piece.size());
    const std::string_view line = piece.substr(0, end);
    if (const std::string_view value = valueOf(line, kUnderstandSimilar); !value.empty()) {
      // Only the first character counts: "1" and "10" both switch on, anything else switches off.
      kept.understandSimilar = value.starts_with('1') ? 1 : 0;
    }
    if (const std::string_view value = valueOf(line, kSureAnswersOnly); !value.empty()) {
      kept.sureAnswersOnly = value.starts_with('1') ? 1 : 0;
    }
    if (const std::string_view value = valueOf(line, kRussianTime); !value.empty()) {
      kept.russianTime = value.starts_with('1') ? 1 : 0;
    }
    if (const std::string_view value = valueOf(line, kLearnInTalk); !value.empty()) {
      const int state = numberOf(value);
      // A number out of range, or no number, becomes kLearnAtOnce, which keeps the value fit for
      // indexing kLearnStates.
      kept.learnInTalk = state >= kLearnAtOnce && state <= kLearnNever ? state : kLearnAtOnce;
    }
    if (const std::string_view value = valueOf(line, kZoom); !value.empty()) {
      // A zoom line without digits is passed over, so "Masshtab=120" followed by "Masshtab=x"
      // still gives 120.
      if (const int number = numberOf(value); number >= 0) kept.zoom = number;
    }
    // Steps over the line break too. For a last line "Masshtab=120" without one, end is 12 and end
    // + 1 would pass the size, so it is cut to 12 and the loop ends.
    piece.remove_prefix(std::min(end + 1, piece.size()));
  }
  return kept;
}

// Writes the settings the file is to keep; false when it cannot be written.
bool writeKept(const DataFolder& folder, const Kept& kept) {
  std::string text;
  const auto line = [&text](std::string_view key, int value) {
    // A field at -1 gets no line, so changing one setting does not write down defaults for the
    // others. With only zoom 120 and russianTime 1 set, the text is
    // "Masshtab=120\nVremyaPoRusski=1\n".
    if (value >= 0) text += std::string(key) + std::to_string(value) + "\n";
  };
  line(kUnderstandSimilar, kept.understandSimilar);
  line(kZoom, kept.zoom);
  line(kSureAnswersOnly, kept.sureAnswersOnly);
  line(kLearnInTalk, kept.learnInTalk);
  line(kRussianTime, kept.russianTime);
  // A link is replaced by the folder's own file: it may lead to a file of
  // another folder, or to any file of the person's.
  return rewriteFile(dataFilePath(folder, kSettingsFileName), text, Durability::skipFlush,
                     LinkRule::replaceLinks);
}

// The field of the state and of the file that a setting is.
int* fieldOf(ChatState* state, Setting setting) {
  // keepSetting dereferences the result unchecked, so a new Setting needs a case in both
  // overloads.
  switch (setting) {
    case Setting::understandSimilar:
      return &state->understandSimilar;
    case Setting::sureAnswersOnly:
      return &state->sureAnswersOnly;
    case Setting::russianTime:
      return &state->russianTime;
    case Setting::learnInTalk:
      return &state->learnInTalk;
  }
  return nullptr;
}
int* fieldOf(Kept* kept, Setting setting) {
  switch (setting) {
    case Setting::understandSimilar:
      return &kept->understandSimilar;
    case Setting::sureAnswersOnly:
      return &kept->sureAnswersOnly;
    case Setting::russianTime:
      return &kept->russianTime;
    case Setting::learnInTalk:
      return &kept->learnInTalk;
  }
  return nullptr;
}

// The status line's words when the file cannot keep a change: the setting
// as it stays.
std::string notKeptText(const ChatState& state, Setting setting) {
  // Reads the value from the state, which a failed keepSetting has left unchanged.
  switch (setting) {
    case Setting::understandSimilar:
      return std::string(state.understandSimilar == 1 ? kNotKeptOn : kNotKeptOff);
    case Setting::sureAnswersOnly:
      return std::string(kNotKept) + std::string(kSureAnswersOnlyItem) +
             std::string(state.sureAnswersOnly == 1 ? kIsOn : kIsOff);
    case Setting::russianTime:
      return std::string(kNotKept) + std::string(kRussianTimeItem) +
             std::string(state.russianTime == 1 ? kIsOn : kIsOff);
    case Setting::learnInTalk:
      return std::string(kNotKept) + std::string(kLearnInTalkItem) +
             std::string(kLearnStates[state.learnInTalk]);
  }
  return {};
}

}  // namespace

void loadSettings(ChatState* state) {
  const Kept kept = readKept(*state);
  // Turns the -1 of an unmentioned setting into 0, so the state never holds -1 after loading.
  state->understandSimilar = std::max(0, kept.understandSimilar);
  state->sureAnswersOnly = std::max(0, kept.sureAnswersOnly);
  state->russianTime = std::max(0, kept.russianTime);
  state->learnInTalk = std::max(0, kept.learnInTalk);
}

bool keepSetting(ChatState* state, Setting setting, int value) {
  Kept kept = readKept(*state);
  *fieldOf(&kept, setting) = value;
  // The file comes first: returning here leaves the state as it was, and the two do not drift
  // apart.
  if (!writeKept(*state, kept)) return false;
  *fieldOf(state, setting) = value;
  return true;
}

bool toggleUnderstandSimilar(ChatState* state) {
  return keepSetting(state, Setting::understandSimilar, state->understandSimilar == 1 ? 0 : 1);
}

void keepSettingFromMenu(ChatState* state, Platform* platform, Setting setting, int value) {
  if (keepSetting(state, setting, value)) return;
  // The text has to be set before refresh and cleared after it, so that later refreshes do not
  // repeat the message.
  state->statusText = " " + notKeptText(*state, setting);
  platform->refresh(*state);
  state->statusText.clear();
}

int loadZoom(const DataFolder& state) {
  const int zoom = readKept(state).zoom;
  // Both -1 and a written 0 give the design zoom.
  return zoom > 0 ? zoom : kDesignZoom;
}

bool saveZoom(const DataFolder& state, int percent) {
  Kept kept = readKept(state);
  kept.zoom = percent;
  return writeKept(state, kept);
}

void keepZoom(ChatState* state, Platform* platform, int percent) {
  // Only the file misses the new zoom; nothing is undone here, and the next loadZoom gives what
  // the file still says.
  if (saveZoom(*state, percent)) return;
  state->statusText = " " + std::string(kZoomNotKept);
  platform->refresh(*state);
  state->statusText.clear();
}

void toggleUnderstandSimilarFromMenu(ChatState* state, Platform* platform) {
  keepSettingFromMenu(state, platform, Setting::understandSimilar,
                      state->understandSimilar == 1 ? 0 : 1);
}

}  // namespace zorvan
