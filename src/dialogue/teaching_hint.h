// What Enter will do with the next phrase, told to the person beside the
// input box: on the terminal's hint row, as the placeholder of the window's
// input box. Reading it changes nothing: not the pane, not the status line,
// not a file.
#pragma once

#include <cstddef>
#include <string>

#include "state/chat_state.h"

namespace zorvan {

enum class TeachingStage {
  talking,         // an ordinary phrase is answered
  firstStart,      // nothing has been said yet: the pane is empty
  awaitingAnswer,  // the next phrase is taught as the answer to lastPhrase
  learning,        // the next phrase is taught to the question shown
};

TeachingStage teachingStage(const ChatState& state);

// The hint for the stage, Windows-1251, at most maxColumns characters (one
// byte each): the whole sentence when it fits, then the same sentence with the
// question shortened to end in "…", then a shorter sentence, at last cut.
// Empty while talking, and when maxColumns is 0.
std::string teachingHint(const ChatState& state, std::size_t maxColumns);

}  // namespace zorvan
