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
  BaseFault fault = BaseFault::none;
  const ReorderResult result = reorderKnowledgeBase(state, {}, &fault);
  if (result == ReorderResult::done) return;
  // The status line only, as the notice of a base larger than memory: the
  // pane and the log stay the conversation. A base left as it is for any
  // other reason says why there as well.
  const std::string_view why = result == ReorderResult::tooLarge ? kTooLarge : baseFaultText(fault);
  if (why.empty()) return;
  state->statusText = " " + std::string(why);
  platform->refresh(*state);
  state->statusText.clear();
}

}  // namespace zorvan
