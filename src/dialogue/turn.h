// One turn: the person pressed Enter in the input box.
#pragma once

#include "core/platform.h"
#include "state/chat_state.h"

namespace zorvan {

// Reads the controls and handles the phrase: in learning mode as a learning
// turn; otherwise as silence, as an answer to be taught (after "Не понял...",
// or a phrase beginning with "." or "_"), or as an ordinary phrase that the
// bot answers. Pages the pane, counts the turn, writes "Log.txt" and returns
// the focus to the input box. Input past 2999 bytes is cut off.
void processTurn(ChatState* state, Platform* platform);

}  // namespace zorvan
