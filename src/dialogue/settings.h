// The program's own settings file "Nastroyki.ini" beside the data files:
// lines of "name=value". It holds
//   "PonimatPohozhie"    1: the second look at phrases nothing matched (see
//                        reply/near_miss.h);
//   "OtvechatUverenno"   1: «Отвечать только уверенно»;
//   "UchitsyaVRazgovore" «Учиться в разговоре»: 0 сразу, 1 с проверкой, 2 нет;
//   "VremyaPoRusski"     1: the time directive in Russian words;
//   "Masshtab"           the windows' font size in percent of the design's.
// A folder without the file, or a file without a line, has the design's
// behaviour: every switch off, teaching at once, the design's font size.
// Writing one setting keeps the others as the file has them.
#pragma once

#include <cstddef>

#include "core/platform.h"
#include "state/chat_state.h"

namespace zorvan {

// How much of the file is read: the program writes one short line, so
// a larger file is not its own (a damaged one, or something else under that
// name), and only its beginning is looked at, however large it is.
inline constexpr std::size_t kSettingsBytesRead = 4096;

// Sets the settings from the first kSettingsBytesRead bytes of the file, in
// text mode: the last line there that begins (after blanks and tabs) with a
// setting's "name=" decides it; a switch is on when its value begins with
// "1". Each is the design's when the file is missing or unreadable, or has
// no such line there.
void loadSettings(ChatState* state);

// The settings a menu item switches.
enum class Setting { understandSimilar, sureAnswersOnly, russianTime, learnInTalk };

// Gives setting the value when the file can keep it, and returns whether it
// did; otherwise the setting stays as it was.
bool keepSetting(ChatState* state, Setting setting, int value);

// keepSetting for a menu command; when the file cannot keep the value, the
// status line says so and what stays (the pane and the log stay the
// conversation).
void keepSettingFromMenu(ChatState* state, Platform* platform, Setting setting, int value);

// Switches understandSimilar when the file can keep the new value, and
// returns whether it did. When the file cannot be written (a folder or a
// pipe in its place, a folder the person may not write), understandSimilar
// stays as it was: the switch never shows a value the next run would not
// have.
bool toggleUnderstandSimilar(ChatState* state);

// The menu command «Понимать похожие слова»: toggleUnderstandSimilar, and
// when the switch could not be kept, the reason in the status line alone
// (the pane and the log stay the conversation). A front end draws the
// item's check mark from understandSimilar afterwards (menuItemChecked).
void toggleUnderstandSimilarFromMenu(ChatState* state, Platform* platform);

// The design's font size, in percent.
inline constexpr int kDesignZoom = 100;

// The windows' font size kept in the file, in percent; kDesignZoom when the
// file has none (or only a value that is not a positive number).
int loadZoom(const DataFolder& state);
// Keeps percent in the file; false when the file cannot be written.
bool saveZoom(const DataFolder& state, int percent);
// saveZoom for a change the person made; when the file cannot keep it, the
// status line says that the next run will have the old size (the pane and
// the log stay the conversation). The window shows the new size all the
// same.
void keepZoom(ChatState* state, Platform* platform, int percent);

}  // namespace zorvan
