#include "teach/teaching.h"

#include <algorithm>
#include <string_view>

#include "base/forbidden_words.h"
#include "base/knowledge_base.h"
#include "core/pane.h"
#include "teach/proposals.h"
#include "text/file_lock.h"
#include "text/text_file.h"

namespace zorvan {
namespace {
constexpr std::string_view kUnderstood = "Понятно... Запомнил..."_cp;
constexpr std::string_view kNotSaved =
    "Понятно... Запомнил, но только до выхода: записать в базу не получилось."_cp;
constexpr std::string_view kRefusedHash =
    "Знак \"#\" в ответе я запомнить не могу: он разделяет вопросы в базе. Напиши ответ "
    "без него или отправь пустую строку."_cp;
constexpr std::string_view kForbiddenBefore = "Слово «"_cp;
constexpr std::string_view kForbiddenAfter =
    "» я в ответах не говорю: оно в списке запретных слов (Zapret.txt). Напиши ответ без него "
    "или отправь пустую строку."_cp;
constexpr std::string_view kProposed =
    "Понятно... Передам на проверку: запомню, если ответ примут в «Чему научить?»."_cp;
constexpr std::string_view kProposalNotSaved =
    "Понятно... Но передать ответ на проверку не получилось: он не сохранён."_cp;
constexpr std::string_view kNotLearning =
    "Этого я не запомню: учиться в разговоре мне сейчас не разрешено (Управление — Учиться в "
    "разговоре)."_cp;
constexpr std::string_view kMemoryFull =
    "Моя память заполнена, больше ничего запомнить не могу..."_cp;
// Appends "\n!" + record to "Baza.bzk", holding the base's lock when it can
// be had: a copy of the program in a folder shared with other people cannot
// make the lock file, and still appends, with one write.
bool appendToBase(const ChatState& state, std::string_view record) {
  const std::string path = dataFilePath(state, kBaseFileName);
  // Another copy of the program reordering the base must not read it before
  // this record is in and then rename its rewrite over it.
  const FileLock lock = lockDataFile(path);
  if (lock.busy()) return false;
  std::string line = "\n!";
  line.append(record);
  // Under the lock, a long record can be added whole or not at all, by a
  // rewrite if need be. Without it, no copy rewrites the base, and one write
  // is never mixed with another copy's.
  return appendTextFile(path, line, lock.held() ? AppendKind::wholeOrNone : AppendKind::oneWrite);
}

// «с проверкой»: the answer waits in the proposals file for the person to
// accept or reject; the base and the tables are left as they are.
TeachOutcome proposeAnswer(ChatState* state, Platform* platform) {
  ChatState& s = *state;
  const bool kept = addProposal(s, Proposal{s.inputText, s.lastPhrase});
  appendPersonLine(state, s.inputText);
  s.inputText.clear();
  sayBot(state, platform, kept ? kProposed : kProposalNotSaved);
  s.awaitingAnswer = 0;
  platform->focusInput();
  return TeachOutcome::proposed;
}

}  // namespace

std::string forbiddenAnswerText(std::string_view word) {
  return std::string(kForbiddenBefore).append(word).append(kForbiddenAfter);
}

std::string_view refusedAnswerText() { return kRefusedHash; }

Stored storeTaughtRecord(ChatState* state, std::string record) {
  ChatState& s = *state;
  if (s.recordCount >= kMaxRecords) return Stored::memoryFull;
  // One record is one line of the file; a line feed pasted into the phrase
  // would make it two at the next start.
  std::replace(record.begin(), record.end(), '\n', ' ');
  const bool saved = appendToBase(s, record);
  // Forgetting takes out this record: from the file when it got there, from
  // memory alone when it did not (an older record is then the file's last
  // line and must stay). A failed append is not reported as remembered for
  // good.
  s.lastAppendedRecord = saved ? record : std::string();
  s.baseReordered = 0;
  s.lastTeachingForgotten = 0;
  s.taughtSinceStart = 1;
  const int from = s.recordCount;
  s.recordCount = s.recordCount + 1;
  s.answers.resize(s.recordCount);
  s.answers[from] = std::move(record);
  parseRecords(state, from);
  dropScoresFrom(state, from);
  return saved ? Stored::inFile : Stored::inMemoryOnly;
}

TeachOutcome teachAnswer(ChatState* state, Platform* platform) {
  ChatState& s = *state;
  if (s.learnInTalk == kLearnNever) {
    // Not even a record the person asks for with "." is taught.
    appendPersonLine(state, s.inputText);
    s.inputText.clear();
    sayBot(state, platform, kNotLearning);
    s.awaitingAnswer = 0;
    platform->focusInput();
    return TeachOutcome::notTaught;
  }
  if (s.recordCount >= kMaxRecords && s.learnInTalk != kLearnWithReview) {
    // Saying "Запомнил" here would report a failure as success.
    appendPersonLine(state, s.inputText);
    s.inputText.clear();
    sayBot(state, platform, kMemoryFull);
    s.awaitingAnswer = 0;
    platform->focusInput();
    return TeachOutcome::memoryFull;
  }
  // The record's first "#" ends its answer: "Птица # из Австралии" would be
  // stored as the answer "Птица " to a new question "из Австралии". The
  // question part keeps its "#", which separate its variants.
  if (s.inputText.find('#') != std::string::npos) {
    appendPersonLine(state, s.inputText);
    s.inputText.clear();
    sayBot(state, platform, kRefusedHash);
    platform->focusInput();
    return TeachOutcome::refused;
  }
  const std::string forbidden = forbiddenWordIn(s.forbiddenWords, s.inputText);
  if (!forbidden.empty()) {
    appendPersonLine(state, s.inputText);
    s.inputText.clear();
    sayBot(state, platform, forbiddenAnswerText(forbidden));
    platform->focusInput();
    return TeachOutcome::refused;
  }
  if (s.learnInTalk == kLearnWithReview) return proposeAnswer(state, platform);
  const bool saved = storeTaughtRecord(state, s.inputText + "#" + s.lastPhrase) == Stored::inFile;

  appendPersonLine(state, s.inputText);
  s.inputText.clear();
  sayBot(state, platform, saved ? kUnderstood : kNotSaved);
  s.awaitingAnswer = 0;
  platform->focusInput();
  return TeachOutcome::taught;
}

}  // namespace zorvan
