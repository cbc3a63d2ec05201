/*
 * Gathers the phrases the bot failed to answer, together with the waiting proposals, into one list
 * of rows, and carries out what the person decides about them. reload() builds the list:
 * proposals, then unanswered phrases from this run and the history file, less those whose key is
 * dismissed or already in the base, then a trial match of the phrases. The actions take indexes
 * into that list, check them, change the files and the base, and reload. A reload replaces the
 * rows, so indexes, pointers and views taken before it are stale afterwards. The cell functions at
 * the top turn a row into display text.
 */
#include "edit/what_to_teach.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "base/forbidden_words.h"
#include "core/capitalise.h"
#include "core/controls.h"
#include "reply/answer.h"
#include "reply/tokenize.h"
#include "teach/teaching.h"
#include "teach/unanswered.h"
#include "text/file_lock.h"
#include "text/text_file.h"

namespace zorvan::edit {
namespace {

using namespace zorvan::literals;

constexpr std::string_view kForbiddenBefore = "Слово «"_cp;
constexpr std::string_view kForbiddenAfter =
    "» я в ответах не говорю: оно в списке запретных слов (Zapret.txt). Напишите ответ без него."_cp;

// An answer holding a word of "Zapret.txt" is not taught here either.
std::string forbiddenInViewText(std::string_view word) {
  return std::string(kForbiddenBefore).append(word).append(kForbiddenAfter);
}

// The history is read in pieces of this size: memory stays bounded whatever
// its size, and one piece is few enough calls for a fast read.
constexpr std::size_t kPieceBytes = std::size_t{1} << 20;

// The Russian count word for n: one (1, 21, ...), few (2-4, 22-24, ...) or
// many (0, 5-20, 25-30, ...).
std::string_view countWord(int n, std::string_view one, std::string_view few,
                           std::string_view many) {
  // The teens are tested before the last digit, as they break its rule: 12 and 112 end in 2 but
  // take the "many" form, while 22 takes "few" and 21 takes "one".
  const int lastTwo = n % 100;
  const int last = n % 10;
  if (lastTwo >= 11 && lastTwo <= 14) return many;
  if (last == 1) return one;
  if (last >= 2 && last <= 4) return few;
  return many;
}

// Cuts at each "#" and keeps empty pieces: "a##b" gives "a", "" and "b", and an empty question
// gives one empty piece. The views point into the caller's text, which must outlive them.
std::vector<std::string_view> splitVariants(std::string_view question) {
  std::vector<std::string_view> variants;
  while (true) {
    const std::size_t hash = question.find('#');
    variants.push_back(question.substr(0, hash));
    if (hash == std::string_view::npos) break;
    question.remove_prefix(hash + 1);
  }
  return variants;
}

std::string joined(const std::vector<std::string_view>& parts, std::string_view between) {
  std::string text;
  for (const std::string_view part : parts) {
    // The separator depends on text already being there, so empty parts at the front leave no
    // stray separator: "" and "a" give "a".
    if (!text.empty()) text += between;
    text += part;
  }
  return text;
}

// The keys of every question variant the base holds: a phrase with one of
// them was taught since, or asked in a record of the editor's.
void addQuestionKeys(const KnowledgeBase& base, std::unordered_set<std::string>* keys) {
  // A negative recordCount is raised to 0 before the cast, which would otherwise make it a huge
  // unsigned number. Questions past recordCount are left out even if the vector holds more.
  const std::size_t count =
      std::min(base.questions.size(), static_cast<std::size_t>(std::max(base.recordCount, 0)));
  for (std::size_t i = 0; i < count; ++i) {
    for (const std::string_view variant : splitVariants(base.questions[i])) {
      std::string key = unansweredKey(variant);
      // A variant without a key is left out, so that the set does not hold an empty key for
      // phrases to match.
      if (!key.empty()) keys->insert(std::move(key));
    }
  }
}

std::string sentenceCased(std::string_view text) {
  std::string cased(text);
  // Empty text stays empty, which lets answer() test for a missing answer after the casing.
  if (!cased.empty()) capitalisePhrase(&cased);
  return cased;
}

// The lines of this run's conversation (what left the pane, then the pane),
// newest first, into the collector.
void collectThisRun(const Controls& controls, UnansweredCollector* collector) {
  // The two texts are joined before they are cut, so a line that begins in logBuffer and ends in
  // the pane is seen whole.
  const std::string text = controls.logBuffer + controls.displayText;
  std::size_t end = text.size();
  while (end > 0) {
    const std::size_t newline = end == 0 ? std::string::npos : text.rfind('\n', end - 1);
    const std::size_t start = newline == std::string::npos ? 0 : newline + 1;
    // Walks back from the end and skips empty lines. With "a\nb\n" the first step finds nothing
    // after the last newline, the second yields "b" and the third "a", where no newline is left
    // and the loop stops.
    if (start < end) collector->addLine(std::string_view(text).substr(start, end - start));
    if (newline == std::string::npos) break;
    end = newline;
  }
}

std::string_view storedText(Stored stored) {
  switch (stored) {
    case Stored::inFile:
      return teach_text::kTaught;
    case Stored::inMemoryOnly:
      return teach_text::kTaughtForThisRun;
    case Stored::memoryFull:
      return teach_text::kMemoryFull;
  }
  // Reached only by a value outside the enumerators; it is reported as nothing stored.
  return teach_text::kMemoryFull;
}

}  // namespace

std::string runsAgoText(int lastRun) {
  if (lastRun <= 0) return std::string("в этот раз"_cp);
  if (lastRun == 1) return std::string("в прошлый раз"_cp);
  return std::to_string(lastRun) + " " +
         std::string(countWord(lastRun, "запуск"_cp, "запуска"_cp, "запусков"_cp)) + " " +
         std::string("назад"_cp);
}

std::string timesText(int times) {
  return std::to_string(times) + " " + std::string(countWord(times, "раз"_cp, "раза"_cp, "раз"_cp));
}

std::string phraseCell(const TeachRow& row) {
  if (row.kind == TeachRowKind::unanswered) return row.phrase;
  // \x97 is the em dash in Windows-1251. It is written as a byte because this literal does not go
  // through _cp, and the blank after it ends the hex escape.
  return joined(splitVariants(row.proposal.question), " / ") + " \x97 " + row.proposal.answer;
}

std::string whenCell(const TeachRow& row) {
  if (row.kind == TeachRowKind::proposal) return {};
  return timesText(row.times) + ", " + runsAgoText(row.lastRun);
}

std::string markCell(const TeachRow& row) {
  // The kind is tested first because answeredNow has no meaning for a proposal: markAnsweredNow
  // passes those rows by.
  if (row.kind == TeachRowKind::proposal) return std::string(teach_text::kProposalMark);
  if (row.answeredNow) return std::string(teach_text::kAnsweredNowMark) + ": " + row.answerNow;
  return {};
}

std::set<std::string, std::less<>> loadDismissed(const DataFolder& folder) {
  std::set<std::string, std::less<>> keys;
  std::string text;
  if (readTextFile(dataFilePath(folder, kDismissedFileName), &text) != FileStatus::ok) return keys;
  std::string_view rest = text;
  while (!rest.empty()) {
    // A last line without a newline gives npos, which min turns into the rest of the text, so that
    // line is read too.
    const std::size_t end = std::min(rest.find('\n'), rest.size());
    std::string_view line = rest.substr(0, end);
    // A carriage return left by Windows line ends is cut off; with it the key would not equal the
    // one computed from a phrase.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty()) keys.emplace(line);
    // The step over the newline is held to what is left, as remove_prefix past the end is
    // undefined.
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  return keys;
}

bool addDismissed(const DataFolder& folder, const std::vector<std::string>& keys) {
  std::string lines;
  for (const std::string& key : keys) {
    // With one key to a line, an empty key or one holding a newline could not be read back as
    // itself, so it is passed over.
    if (key.empty() || key.find('\n') != std::string::npos) continue;
    lines += key + "\n";
  }
  // Nothing to write counts as success. dismiss() relies on this when the chosen rows are all
  // proposals and it has no keys to save.
  if (lines.empty()) return true;
  const std::string path = dataFilePath(folder, kDismissedFileName);
  const FileLock lock = lockDataFile(path);
  // A busy lock refuses the write. When the lock is neither busy nor held the keys are still
  // appended, but with oneWrite in place of wholeOrNone. The lock object stays in scope until the
  // append has returned.
  if (lock.busy()) return false;
  return appendTextFile(path, lines, lock.held() ? AppendKind::wholeOrNone : AppendKind::oneWrite,
                        LinkRule::replaceLinks);
}

WhatToTeach::WhatToTeach(ChatState* state, std::size_t maxRows, std::uint64_t historyBytes)
    : state_(state), maxRows_(maxRows), historyBytes_(historyBytes) {
  reload();
}

void WhatToTeach::reload() {
  rows_.clear();
  std::vector<Proposal> proposals = loadProposals(*state_);
  // Walked backwards, so that the last of the loaded proposals becomes the first row.
  for (auto proposal = proposals.rbegin(); proposal != proposals.rend(); ++proposal) {
    TeachRow row;
    row.kind = TeachRowKind::proposal;
    row.phrase = proposal->question;
    // The "#" signs become blanks before the key is made, so that the variants' words stand apart
    // as in a typed phrase.
    row.key = unansweredKey(joined(splitVariants(proposal->question), " "));
    row.lastRun = -1;
    // Moved last: phrase and key above are still read from the proposal's question.
    row.proposal = std::move(*proposal);
    rows_.push_back(std::move(row));
  }
  const std::set<std::string, std::less<>> dismissed = loadDismissed(*state_);
  // Both reasons for leaving a phrase out share one set: dismissed keys and keys of the base's
  // questions. It goes only to readUnanswered, so proposals are listed whatever it holds.
  std::unordered_set<std::string> skipped(dismissed.begin(), dismissed.end());
  skipped.reserve(dismissed.size() +
                  static_cast<std::size_t>(std::max(state_->recordCount, 0)) * 2);
  addQuestionKeys(*state_, &skipped);
  readUnanswered(skipped);
  markAnsweredNow();
}

void WhatToTeach::readUnanswered(const std::unordered_set<std::string>& skipped) {
  UnansweredCollector collector(maxRows_);
  // The collector gets a pointer to the caller's set, which reload() keeps alive until this call
  // returns.
  collector.skipKeys(&skipped);
  // The order sets the run numbers: lines added before olderRun() belong to this run, and the
  // history is read after it.
  collectThisRun(*state_, &collector);
  // The history ends with the run before this one.
  collector.olderRun();
  // Assumed whole until a scan says otherwise, so a missing history file does not bring up the
  // notice about a shortened history.
  historyWhole_ = true;
  const std::filesystem::path path = hostPath(dataFilePath(*state_, kHistoryFileName));
  if (std::FILE* file = openForReading(path)) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (!error) {
      HistoryScan scan(file, size);
      std::uint64_t read = 0;
      while (read < historyBytes_) {
        // The last piece is cut to what is left of the limit: with a limit of 2.5 MiB the pieces
        // are 1, 1 and 0.5 MiB. The loop ends sooner when the scan has no more to give.
        const std::size_t piece =
            static_cast<std::size_t>(std::min<std::uint64_t>(kPieceBytes, historyBytes_ - read));
        read += piece;
        if (!scan.readMore(piece, &collector)) break;
      }
      historyWhole_ = scan.done();
    }
    std::fclose(file);
  }
  // These rows keep the default kind, unanswered, and go after the proposals already in the list.
  for (const UnansweredRow& found : collector.rows()) {
    TeachRow row;
    row.phrase = found.phrase;
    row.key = found.key;
    row.times = found.times;
    row.lastRun = found.lastRun;
    rows_.push_back(std::move(row));
  }
}

void WhatToTeach::markAnsweredNow() {
  // A matcher of its own: the conversation's latest reply and scores stay.
  MatcherState matcher;
  // The settings that steer matching are copied over, so that the trial match follows the same
  // rules as the conversation.
  matcher.understandSimilar = state_->understandSimilar;
  matcher.sureAnswersOnly = state_->sureAnswersOnly;
  matcher.russianTime = state_->russianTime;
  Controls phrase;
  for (TeachRow& row : rows_) {
    if (row.kind != TeachRowKind::unanswered) continue;
    phrase.inputText = row.phrase;
    tokenizeInput(phrase, &matcher);
    const std::optional<int> best = findAnsweringRecord(state_, &matcher);
    row.answeredNow = best.has_value();
    // Without a match the text is emptied, so that answerNow agrees with answeredNow.
    row.answerNow = best ? state_->answers[static_cast<std::size_t>(*best)] : std::string();
  }
}

// Every refusal that depends on the input comes before the first change to a file or the base.
// Indexes past the end are ignored; it is refused as an empty choice only when none is left.
TeachResult WhatToTeach::answer(const std::vector<std::size_t>& rows, std::string_view answerText) {
  std::vector<const TeachRow*> chosen;
  for (const std::size_t row : rows) {
    if (row < rows_.size()) chosen.push_back(&rows_[row]);
  }
  if (chosen.empty()) return {false, std::string(teach_text::kNothingChosen)};
  const std::string answer = sentenceCased(answerText);
  if (answer.empty()) return {false, std::string(teach_text::kNoAnswer)};
  // A "#" in the answer would split the record there, and the rest of the answer would be read as
  // a question.
  if (answer.find('#') != std::string::npos) return {false, std::string(refusedAnswerText())};
  if (std::string word = forbiddenWordIn(state_->forbiddenWords, answer); !word.empty()) {
    return {false, forbiddenInViewText(word)};
  }
  std::string record = answer;
  std::vector<Proposal> answered;
  for (const TeachRow* row : chosen) {
    if (row->kind == TeachRowKind::proposal) {
      // The question is added as it stands, since its variants are already joined by "#": answer
      // "A." with question "x#y" gives "A.#x#y".
      record += "#" + row->proposal.question;
      answered.push_back(row->proposal);
    } else {
      record += "#" + sentenceCased(row->phrase);
    }
  }
  // The proposals answered are taken out first: one that could not be
  // would otherwise stay to be accepted a second time.
  for (const Proposal& proposal : answered) {
    if (!removeProposal(*state_, proposal)) {
      // Proposals earlier in the loop may be gone by now, so the list is read again before the
      // refusal is returned.
      reload();
      return {false, std::string(teach_text::kProposalsBusy)};
    }
  }
  const Stored stored = storeTaughtRecord(state_, record);
  // Must come before reload(): chosen holds pointers into rows_, which the reload clears.
  if (stored != Stored::memoryFull) stopAwaitingTaughtPhrase(chosen);
  reload();
  std::string message(storedText(stored));
  // Only this message ends in a colon and needs the record after it.
  if (stored == Stored::inFile) message += record;
  return {stored != Stored::memoryFull, message};
}

void WhatToTeach::stopAwaitingTaughtPhrase(const std::vector<const TeachRow*>& taught) {
  ChatState& s = *state_;
  if (s.awaitingAnswer != 1 || s.learningMode != 0) return;
  // Compared by key and not by text, so the phrase is recognised by its normalised words even if
  // it was typed differently.
  const std::string pending = unansweredKey(s.lastPhrase);
  for (const TeachRow* row : taught) {
    // The conversation no longer waits for an answer to a phrase taught
    // here: the next phrase would otherwise be taught to it too.
    if (row->kind == TeachRowKind::unanswered && row->key == pending) s.awaitingAnswer = 0;
  }
}

TeachResult WhatToTeach::accept(std::size_t row, std::string_view editedAnswer) {
  if (row >= rows_.size() || rows_[row].kind != TeachRowKind::proposal) {
    return {false, std::string(teach_text::kNotAProposal)};
  }
  // A copy, because the reload below replaces the row while the question is still needed for the
  // record.
  const Proposal proposal = rows_[row].proposal;
  // An unchanged proposal keeps its answer exactly as stored; just an edited one is put in
  // sentence case.
  const std::string answer = editedAnswer.empty() ? proposal.answer : sentenceCased(editedAnswer);
  if (answer.find('#') != std::string::npos) return {false, std::string(refusedAnswerText())};
  // A proposal made before the word was put in the list is not kept either.
  if (std::string word = forbiddenWordIn(state_->forbiddenWords, answer); !word.empty()) {
    return {false, forbiddenInViewText(word)};
  }
  // Tested before the proposal is taken out, so that a full base leaves it waiting in the list.
  if (state_->recordCount >= kMaxRecords) return {false, std::string(teach_text::kMemoryFull)};
  if (!removeProposal(*state_, proposal)) return {false, std::string(teach_text::kProposalsBusy)};
  const std::string record = answer + "#" + proposal.question;
  const Stored stored = storeTaughtRecord(state_, record);
  reload();
  // Kept for this run alone still counts as done, though with a message of its own and without the
  // record's text.
  if (stored != Stored::inFile)
    return {stored == Stored::inMemoryOnly, std::string(storedText(stored))};
  return {true, std::string(teach_text::kAccepted) + record};
}

TeachResult WhatToTeach::reject(std::size_t row) {
  if (row >= rows_.size() || rows_[row].kind != TeachRowKind::proposal) {
    return {false, std::string(teach_text::kNotAProposal)};
  }
  // Copied so that the message can still quote the record after the reload.
  const Proposal proposal = rows_[row].proposal;
  if (!removeProposal(*state_, proposal)) return {false, std::string(teach_text::kProposalsBusy)};
  reload();
  return {true, std::string(teach_text::kRejected) + proposal.record()};
}

TeachResult WhatToTeach::dismiss(const std::vector<std::size_t>& rows) {
  std::vector<std::string> keys;
  std::vector<Proposal> rejected;
  // Views into rows_, good only until the next reload.
  std::vector<std::string_view> phrases;
  for (const std::size_t row : rows) {
    if (row >= rows_.size()) continue;
    const TeachRow& chosen = rows_[row];
    if (chosen.kind == TeachRowKind::proposal) {
      rejected.push_back(chosen.proposal);
    } else {
      keys.push_back(chosen.key);
    }
    phrases.push_back(chosen.phrase);
  }
  if (phrases.empty()) return {false, std::string(teach_text::kNothingChosen)};
  // The keys are saved before proposals are touched: if that fails, nothing has changed and the
  // list stays as it is.
  if (!addDismissed(*state_, keys)) return {false, std::string(teach_text::kNotDismissed)};
  for (const Proposal& proposal : rejected) {
    if (!removeProposal(*state_, proposal)) {
      reload();
      return {false, std::string(teach_text::kProposalsBusy)};
    }
  }
  // Built before reload(), while the views in phrases still point at live rows.
  const std::string message = std::string(teach_text::kDismissed) + joined(phrases, " / ");
  reload();
  return {true, message};
}

// Takes rows in the order given and passes over indexes past the end. A proposal with question
// "x#y" gives two lines, an unanswered phrase gives one.
std::string WhatToTeach::editorQuestions(const std::vector<std::size_t>& rows) const {
  std::vector<std::string_view> lines;
  for (const std::size_t row : rows) {
    if (row >= rows_.size()) continue;
    if (rows_[row].kind == TeachRowKind::proposal) {
      for (const std::string_view variant : splitVariants(rows_[row].proposal.question)) {
        lines.push_back(variant);
      }
    } else {
      lines.push_back(rows_[row].phrase);
    }
  }
  return joined(lines, "\n");
}

// With several proposals among the rows, the first in the order given supplies the answer.
std::string WhatToTeach::editorAnswer(const std::vector<std::size_t>& rows) const {
  for (const std::size_t row : rows) {
    if (row < rows_.size() && rows_[row].kind == TeachRowKind::proposal) {
      return rows_[row].proposal.answer;
    }
  }
  return {};
}

}  // namespace zorvan::edit
