// Lines of the conversation pane and the paging of the pane into the log.
#pragma once

#include <string_view>

#include "core/controls.h"
#include "core/platform.h"
#include "text/cp1251.h"

namespace zorvan {

using namespace zorvan::literals;

inline constexpr std::string_view kPersonPrefix = "Человек:  "_cp;
inline constexpr std::string_view kBotPrefix = "Гомбрик:  "_cp;
inline constexpr std::string_view kCaption = "Гомбрик"_cp;
inline constexpr std::string_view kLearningCaption = "Гомбрик (Режим обучения)"_cp;

// The pane holds at most this much before it is paged into the log buffer.
inline constexpr double kPaneCapacity = 12.0;

// displayText += " " + "Человек:  " + text + "\n".
void appendPersonLine(Controls* controls, std::string_view text);

// One utterance of the bot in the usual four steps: statusText = " " + text;
// displayText += " " + "Гомбрик:  " + text + "\n"; refresh; statusText = "".
void sayBot(Controls* controls, Platform* platform, std::string_view text);

// A notice in the status line alone: statusText = " " + text; refresh;
// statusText = "". Nothing is added to the pane or the log, and the input
// box keeps what it holds, a phrase typed and not yet sent included;
// inputText keeps its value.
void sayInStatusLine(Controls* controls, Platform* platform, std::string_view text);

// Copies the three controls into their fields (the platform's read), keeping
// at most kMaxPhraseBytes of the input: the rest of an overlong phrase is cut.
void readControls(Controls* controls, Platform* platform);

// When turnWeight exceeds the pane's capacity: reads the controls, moves the
// pane into logBuffer, empties the pane, refreshes and zeroes turnWeight.
// Otherwise does nothing.
void pageDisplay(Controls* controls, Platform* platform);

}  // namespace zorvan
