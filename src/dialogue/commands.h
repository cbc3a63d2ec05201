// Menu commands that only fill the input box; the next turn teaches what they
// put there as the answer to the last phrase.
#pragma once

#include <string_view>

#include "core/platform.h"
#include "state/chat_state.h"

namespace zorvan {

// Replaces the input box with a directive ("_TIME_", "_EXIT_", "_PYT_") and
// marks it as inserted, so the turn keeps it exactly as it stands.
void insertDirective(ChatState* state, Platform* platform, std::string_view directive);

// "_ZAPYSK_" + the file the person chooses, or + a hint when cancelled.
void insertLaunchDirective(ChatState* state, Platform* platform);

// Puts lastPhrase back into the input box and drops a pending teaching.
void insertLastPhrase(ChatState* state, Platform* platform);

}  // namespace zorvan
