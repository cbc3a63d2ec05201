#include "teach/forgetting.h"

#include <string>
#include <string_view>
#include <utility>

#include "base/knowledge_base.h"
#include "base/record_text.h"
#include "base/reorder.h"
#include "core/pane.h"

namespace zorvan {
namespace {
constexpr std::string_view kRequest = "Выбрось из головы мое последнее учение."_cp;
constexpr std::string_view kForgotten = "Уже забыл..."_cp;
constexpr std::string_view kAlreadyForgotten =
    "Я уже давно забыл, а ты меня после этого ничему не научил."_cp;
constexpr std::string_view kNothingTaught = "Я еще ничему новому от тебя не научился."_cp;
constexpr std::string_view kReorderedSince =
    "К сожалению я не могу этого сделать. Ты уже упорядочил мою базу."_cp;
constexpr std::string_view kBaseNotRewritten =
    "Не могу забыть: мою базу сейчас не получается переписать."_cp;

// Takes the record taught last (the newest in memory) out of the tables, as
// if it had never been taught.
void dropNewestRecord(ChatState* state) {
  state->recordCount -= 1;
  if (state->lastReplyBest >= state->recordCount) state->lastReplyBest = -1;
  if (state->lastReplyGiven >= state->recordCount) state->lastReplyGiven = -1;
  // Parsing from the new end drops what the tables and the word index held
  // for the record, and parses nothing.
  parseRecords(state, state->recordCount);
  dropScoresFrom(state, state->recordCount);
}

// " Забыта запись «…». Вернуть её: «Править базу...», «Отменить правку».",
// the answer shortened when long.
std::string forgottenStatus(std::string_view record) {
  constexpr std::size_t kShown = 60;
  const std::string_view answer = splitRecordText(record).answer;
  std::string shown(answer.substr(0, kShown));
  if (answer.size() > kShown) shown += "...";
  return std::string(" Забыта запись «"_cp) + shown +
         std::string("». Вернуть её: «Править базу...», «Отменить правку»."_cp);
}

}  // namespace

std::optional<Forgotten> forgetLastTeaching(ChatState* state, Platform* platform) {
  ChatState& s = *state;
  // A directive put into the input box and not sent yet joins the request
  // line; the refresh below then empties the box.
  appendPersonLine(state, std::string(kRequest) + s.inputText);
  s.inputText.clear();

  std::string_view reply;
  // Why the file could not be rewritten, for the status line.
  BaseFault notRewritten = BaseFault::none;
  std::optional<Forgotten> forgotten;
  if (s.baseReordered == 0 && s.taughtSinceStart == 1 && s.lastAppendedRecord.empty()) {
    // The record taught last never reached the file: there is nothing to
    // take out there, and the file's last line is an older teaching that
    // must stay. It leaves memory instead.
    if (s.recordCount > s.initialRecordCount) dropNewestRecord(state);
    s.baseReordered = 1;
    s.lastTeachingForgotten = 1;
    reply = kForgotten;
  } else if (s.baseReordered == 0 && s.taughtSinceStart == 1) {
    // Nothing has reordered the file since the last teaching appended its
    // record, so that record is the file's last line.
    s.forgetLastRecord = 1;
    ReorderTrace trace;
    const bool rewritten =
        reorderKnowledgeBase(state, *state, {}, &notRewritten, &trace) == ReorderResult::done;
    s.forgetLastRecord = 0;
    if (rewritten && trace.forgot) {
      forgotten = Forgotten{s.lastAppendedRecord, trace.forgottenRow, std::move(trace.texts.before),
                            std::move(trace.texts.after)};
    }
    if (rewritten) {
      // Memory follows the file: a bot that says it forgot must not give
      // that answer again. The record is normally the newest in memory;
      // when it is not (the knowledge editor has changed the base since),
      // memory is read again from the file.
      if (s.recordCount > s.initialRecordCount &&
          recordTextAt(s, s.recordCount - 1) == s.lastAppendedRecord) {
        dropNewestRecord(state);
      } else {
        reloadKnowledgeBase(state);
      }
      s.lastTeachingForgotten = 1;
      reply = kForgotten;
    } else {
      // The record is still in the file, still the last one taught: the
      // person may try again.
      s.baseReordered = 0;
      reply = kBaseNotRewritten;
    }
  } else if (s.lastTeachingForgotten == 1) {
    reply = kAlreadyForgotten;
  } else if (s.taughtSinceStart == 0) {
    reply = kNothingTaught;
  } else {
    reply = kReorderedSince;
  }
  sayBot(state, platform, reply);
  // The reason, or what was forgotten, goes to the status line alone: the
  // pane and the log keep the conversation.
  std::string status;
  if (const std::string_view why = baseFaultText(notRewritten); !why.empty()) {
    status = " " + std::string(why);
  } else if (forgotten) {
    status = forgottenStatus(forgotten->record);
  }
  if (!status.empty()) {
    s.statusText = std::move(status);
    platform->refresh(s);
    s.statusText.clear();
  }
  s.awaitingAnswer = 0;
  platform->focusInput();
  return forgotten;
}

}  // namespace zorvan
