#include "dialogue/reorder_command.h"

#include <cstddef>
#include <string>
#include <string_view>

#include "base/reorder.h"
#include "core/pane.h"
#include "text/cp1251.h"

namespace zorvan {
namespace {
using namespace literals;
constexpr std::string_view kTooLarge =
    "Моя база слишком велика, упорядочить её я не могу: оставляю как есть."_cp;
constexpr std::string_view kReordered = "База упорядочена: "_cp;

// "1 запись", "2 записи", "5 записей": the word agrees with the number.
std::string recordsText(std::size_t count) {
  const std::size_t lastTwo = count % 100;
  const std::size_t last = count % 10;
  std::string_view word = "записей"_cp;
  if (last == 1 && lastTwo != 11) {
    word = "запись"_cp;
  } else if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14)) {
    word = "записи"_cp;
  }
  return std::to_string(count) + " " + std::string(word);
}

}  // namespace

void reorderFromMenu(ChatState* state, Platform* platform) {
  BaseFault fault = BaseFault::none;
  ReorderTrace trace;
  trace.keepTexts = false;
  const ReorderResult result = reorderKnowledgeBase(state, *state, {}, &fault, &trace);
  // The status line only, as the notice of a base larger than memory: the
  // pane and the log stay the conversation.
  if (result == ReorderResult::done) {
    sayInStatusLine(state, platform,
                    std::string(kReordered) + recordsText(trace.recordCount) + ".");
    return;
  }
  const std::string_view why = result == ReorderResult::tooLarge ? kTooLarge : baseFaultText(fault);
  if (!why.empty()) sayInStatusLine(state, platform, why);
}

}  // namespace zorvan
