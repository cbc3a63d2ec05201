// Splitting the person's phrase into the words that are matched.
#pragma once

#include "core/controls.h"
#include "reply/matcher_state.h"

namespace zorvan {

// Splits inputText at blanks (runs of blanks give no words; tabs stay inside
// words) into inputWords, each cut to 19 bytes and normalised, at most 20 of
// them; inputText is left unchanged.
void tokenizeInput(const Controls& controls, MatcherState* matcher);

}  // namespace zorvan
