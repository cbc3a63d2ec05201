// Teaching: the person's phrase becomes the answer to lastPhrase.
#pragma once

#include "core/chat_state.h"
#include "core/platform.h"

namespace zorvan {

// Appends the record inputText + "#" + lastPhrase to "Baza.bzk" and to the
// tables, parses it, shows the person's line and "Понятно... Запомнил...",
// clears awaitingAnswer and focuses the input box. Sets the flags of a fresh
// teaching (taughtSinceStart 1, baseReordered 0, lastTeachingForgotten 0).
// When the record cannot be appended to the file, it is still taught for this
// run, but the bot says it could not save it, and the teaching flags stay as
// they were (the file's last record is not this one). When 10000 records are held,
// nothing is taught: the bot says its memory is full instead, and the flags
// stay as they were.
// Precondition: inputText is not empty.
void teachAnswer(ChatState* state, Platform* platform);

}  // namespace zorvan
