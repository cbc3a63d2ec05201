// Start-up and shut-down of the dialogue.
#pragma once

#include <string_view>

#include "core/chat_state.h"

namespace zorvan {

// Derives the program folder from commandLine (the quoted path of the running
// executable), loads the knowledge base and the stop words, notes the record
// count and reads the learning position. Creates no file.
void startUp(ChatState* state, std::string_view commandLine);

// Moves the pane into the log, writes "Log.txt", appends it to the history,
// reorders "Baza.bzk" when anything was taught in this run, and saves the
// learning position to "par.ini".
void shutDown(ChatState* state);

}  // namespace zorvan
