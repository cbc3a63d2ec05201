// The program's own settings file "Nastroyki.ini" beside the data files:
// lines of "name=value". It holds one setting, "PonimatPohozhie" (1: the
// second look at phrases nothing matched, see reply/near_miss.h). A folder
// without the file, or a file without the line, leaves the setting off.
#pragma once

#include "core/chat_state.h"

namespace zorvan {

// Sets understandSimilar from the file; 0 when it is missing or unreadable.
void loadSettings(ChatState* state);

// Rewrites the file with understandSimilar; false when it could not be
// written (the setting then holds for this run only).
bool saveSettings(const ChatState& state);

// Switches understandSimilar and saves it at once.
void toggleUnderstandSimilar(ChatState* state);

}  // namespace zorvan
