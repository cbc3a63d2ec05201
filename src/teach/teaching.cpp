#include "teach/teaching.h"

#include <algorithm>
#include <string_view>

#include "base/knowledge_base.h"
#include "core/pane.h"

namespace zorvan {
namespace {
constexpr std::string_view kUnderstood = "Понятно... Запомнил..."_cp;
constexpr std::string_view kNotSaved =
    "Понятно... Запомнил, но только до выхода: записать в базу не получилось."_cp;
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
  std::string record = s.inputText + "#" + s.lastPhrase;
  // One record is one line of the file; a line feed pasted into the phrase
  // would make it two at the next start.
  std::replace(record.begin(), record.end(), '\n', ' ');
  const bool saved = appendRecordLine(s, record);
  // Forgetting removes the file's last record, so the teaching flags change
  // only when that record is this one; a failed append is also not reported
  // as remembered for good.
  if (saved) {
    s.lastAppendedRecord = record;
    s.baseReordered = 0;
    s.lastTeachingForgotten = 0;
    s.taughtSinceStart = 1;
  }
  s.parseFrom = s.recordCount;
  s.recordCount = s.recordCount + 1;
  s.answers.resize(s.recordCount);
  s.answers[s.parseFrom] = std::move(record);
  parseRecords(state);

  appendPersonLine(state, s.inputText);
  s.inputText.clear();
  sayBot(state, platform, saved ? kUnderstood : kNotSaved);
  s.awaitingAnswer = 0;
  platform->focusInput();
}

}  // namespace zorvan
