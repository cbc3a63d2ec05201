// Start-up and shut-down of the dialogue.
#pragma once

#include <string_view>

#include "state/chat_state.h"

namespace zorvan {

// Takes programFolder (in the host's narrow form, as ChatState holds it),
// removes the temporary files that a killed run's rewrites left there long
// enough ago, loads the knowledge base and the stop words, notes the record
// count, reads the learning position and the settings file. Creates no file.
void startUp(ChatState* state, std::string_view programFolder);

// Moves the pane into the log, writes "Log.txt", appends the log to the history,
// reorders "Baza.bzk" when anything was taught in this run, and saves the
// learning position to "par.ini".
void shutDown(ChatState* state);

}  // namespace zorvan
