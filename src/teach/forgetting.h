// Forgetting the last teaching: its record leaves "Baza.bzk" again.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "core/platform.h"
#include "state/chat_state.h"

namespace zorvan {

// A record forgetting took out of the file, with the file's text before and
// after that rewrite (forgetting also sorts the base), so that it can be
// taken back.
struct Forgotten {
  std::string record;
  std::size_t row = 0;
  std::string fileBefore;
  std::string fileAfter;
};

// Shows the person's request, then, as the teaching flags allow, rewrites the
// base without the record taught last ("Уже забыл...") or says why it cannot.
// The record leaves memory too, so its answer is not given again; a record
// whose teaching could not append it to the file leaves memory alone.
// When the base cannot be rewritten (busy, read-only, a full disk), the bot
// says so and the record can still be forgotten later. Clears awaitingAnswer
// and focuses the input box. Returns the record when it left the file; the
// status line then names it.
std::optional<Forgotten> forgetLastTeaching(ChatState* state, Platform* platform);

}  // namespace zorvan
