#include "dialogue/reorder_command.h"

#include <string>
#include <string_view>

#include "base/reorder.h"
#include "text/cp1251.h"

namespace zorvan {
namespace {
using namespace literals;
constexpr std::string_view kTooLarge =
    "Моя база слишком велика, упорядочить её я не могу: оставляю как есть."_cp;
}  // namespace

void reorderFromMenu(ChatState* state, Platform* platform) {
  if (reorderKnowledgeBase(state) != ReorderResult::tooLarge) return;
  // The status line only, as the notice of a base larger than memory: the
  // pane and the log stay the conversation.
  state->statusText = " " + std::string(kTooLarge);
  platform->refresh(*state);
  state->statusText.clear();
}

}  // namespace zorvan
