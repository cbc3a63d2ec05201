#include "teach/teaching.h"

#include <string_view>

#include "base/knowledge_base.h"
#include "core/pane.h"

namespace zorvan {
namespace {
constexpr std::string_view kUnderstood = "Понятно... Запомнил..."_cp;
constexpr std::string_view kMemoryFull =
    "Моя память заполнена, больше ничего запомнить не могу..."_cp;
}  // namespace

void teachAnswer(ChatState* state, Platform* platform) {
  ChatState& s = *state;
  if (s.recordCount >= kMaxRecords) {
    // Saying "Запомнил" here would report a failure as success.
    appendPersonLine(state, s.inputText);
    s.inputText.clear();
    sayBot(state, platform, kMemoryFull);
    s.awaitingAnswer = 0;
    platform->focusInput();
    return;
  }
  s.baseReordered = 0;
  s.lastTeachingForgotten = 0;
  s.taughtSinceStart = 1;
  s.parseFrom = s.recordCount;
  s.recordCount = s.recordCount + 1;
  std::string record = s.inputText + "#" + s.lastPhrase;
  appendRecordLine(s, record);
  s.answers.resize(s.recordCount);
  s.answers[s.parseFrom] = std::move(record);
  parseRecords(state);

  appendPersonLine(state, s.inputText);
  s.inputText.clear();
  sayBot(state, platform, kUnderstood);
  s.awaitingAnswer = 0;
  platform->focusInput();
}

}  // namespace zorvan
