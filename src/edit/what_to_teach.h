// «Чему научить?»: what the bot could not answer and was not taught, for the
// person to teach at leisure. Its rows come from this run's conversation
// (the pane and logBuffer) and from «Log_Istoriya.txt» (read from its end in
// pieces, so that a history of any size opens at once), grouped by their
// normalised words; the proposals that «с проверкой» keeps are rows too.
// Answering a row saves a record as teaching saves it; dismissing one keeps
// its words in «Ubrano.txt» beside the base, so that it is not shown again.
// «Log_Istoriya.txt» is only read, never changed. All text is Windows-1251.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "state/chat_state.h"
#include "teach/proposals.h"
#include "text/cp1251.h"

namespace zorvan::edit {

// The view's labels and the words it says after each action, the same in
// every front end.
namespace teach_text {
using namespace zorvan::literals;
inline constexpr std::string_view kTitle = "Чему научить?"_cp;
inline constexpr std::string_view kPhraseColumn = "Фраза"_cp;
inline constexpr std::string_view kTimesColumn = "Сколько раз"_cp;
inline constexpr std::string_view kWhenColumn = "Когда"_cp;
inline constexpr std::string_view kAnswer = "Ответ:"_cp;
// The marks of a row.
inline constexpr std::string_view kAnsweredNowMark = "уже отвечает"_cp;
inline constexpr std::string_view kProposalMark = "предложено"_cp;
inline constexpr std::string_view kEmpty =
    "Учить нечему: всё, чего бот не понял, уже разобрано."_cp;
inline constexpr std::string_view kHistoryNotWhole =
    "Показана только недавняя история: она слишком велика, чтобы читать её всю."_cp;
// After each action.
inline constexpr std::string_view kTaught = "Записано в базу: "_cp;
inline constexpr std::string_view kTaughtForThisRun =
    "Запомнил, но только до выхода: записать в базу не получилось."_cp;
inline constexpr std::string_view kMemoryFull = "Ничего не записано: в базе уже 10000 записей."_cp;
inline constexpr std::string_view kNoAnswer = "Сначала напишите ответ."_cp;
inline constexpr std::string_view kNothingChosen = "Не выбрано ни одной фразы."_cp;
inline constexpr std::string_view kDismissed = "Убрано из списка: "_cp;
inline constexpr std::string_view kNotDismissed =
    "Не удалось убрать: файл Ubrano.txt не записывается."_cp;
inline constexpr std::string_view kAccepted = "Предложение принято и записано в базу: "_cp;
inline constexpr std::string_view kRejected = "Предложение отклонено: "_cp;
inline constexpr std::string_view kProposalsBusy =
    "Файл предложений занят другой копией программы; попробуйте ещё раз."_cp;
inline constexpr std::string_view kNotAProposal = "Это не предложение."_cp;
}  // namespace teach_text

enum class TeachRowKind {
  // A phrase the bot answered «Не понял...» and was not taught.
  unanswered,
  // An answer taught in «с проверкой», waiting for the person's review.
  proposal,
};

struct TeachRow {
  TeachRowKind kind = TeachRowKind::unanswered;
  // Unanswered: the phrase as the person typed it the last time.
  // Proposal: its question, variants joined by "#" as the base holds them.
  std::string phrase;
  // The phrase's words, normalised, joined by single blanks
  // (unansweredKey): rows are grouped and dismissed by it.
  std::string key;
  // Unanswered: how many times the bot did not understand it, and the run
  // it was said in last (0 this run, 1 the run before, ...). A proposal has
  // times 0 and lastRun -1.
  int times = 0;
  int lastRun = 0;
  // The base answers the phrase now (another record was added or the
  // matcher's settings changed since), with this answer.
  bool answeredNow = false;
  std::string answerNow;
  // Proposal only: what was proposed.
  Proposal proposal;
};

// «в этот раз», «в прошлый раз», «3 запуска назад», «5 запусков назад».
std::string runsAgoText(int lastRun);
// «1 раз», «2 раза», «5 раз», «21 раз».
std::string timesText(int times);
// A row's cells: the phrase (a proposal's variants joined by " / ", then
// " — " and its answer), how many times and when, and its mark (empty,
// kAnsweredNowMark, ": " and the answer given now, or kProposalMark).
std::string phraseCell(const TeachRow& row);
std::string whenCell(const TeachRow& row);
std::string markCell(const TeachRow& row);

// What an action did: done when something was saved or taken out; message
// says what happened or why nothing did (one of teach_text's, with the
// phrase or record after the words that end in ": ").
struct TeachResult {
  bool done = false;
  std::string message;
};

// The keys put aside in «Ubrano.txt» (one key a line); none when the file
// is missing or cannot be read.
std::set<std::string, std::less<>> loadDismissed(const DataFolder& folder);
// Adds keys at the end of «Ubrano.txt» under its lock, all or none; false
// when nothing was added.
bool addDismissed(const DataFolder& folder, const std::vector<std::string>& keys);

class WhatToTeach {
 public:
  // At most this many rows of unanswered phrases are held.
  static constexpr std::size_t kMaxRows = 2000;
  // The history read at one opening: its newest this many bytes, so that
  // a history of any size opens within a second. An older part is not read
  // (historyWhole() is then false).
  static constexpr std::uint64_t kHistoryBytes = std::uint64_t{256} << 20;

  // state must outlive the object; the rows are read at once (reload).
  explicit WhatToTeach(ChatState* state, std::size_t maxRows = kMaxRows,
                       std::uint64_t historyBytes = kHistoryBytes);

  // Reads the rows afresh: the proposals first (newest first), then the
  // unanswered phrases newest first. Left out: phrases whose key is
  // dismissed, and phrases whose words a question variant of the base
  // already holds (taught since, here, in the editor or by another copy).
  // Every row is matched against the base as the conversation would match
  // it (same settings), on a matcher state of its own: the conversation's
  // latest reply, scores and flags stay as they are.
  void reload();
  const std::vector<TeachRow>& rows() const { return rows_; }
  // False when the history was larger than historyBytes and its oldest
  // part was not read.
  bool historyWhole() const { return historyWhole_; }

  // Teaches the rows given (indexes into rows(), any kind) one record: the
  // answer first, then every row's phrase (a proposal's question) as a
  // variant, in the order given, both sentence-cased as the conversation
  // does it ("." added), saved at once with storeTaughtRecord. A proposal
  // among them is taken out of «Predlozheniya.txt». Refused, with nothing
  // written: an empty answer, an answer holding "#", no row. On success the
  // rows leave the list (reload); when the conversation was waiting for an
  // answer to one of them, it waits no more.
  TeachResult answer(const std::vector<std::size_t>& rows, std::string_view answerText);
  // Accepts proposal row as proposed (editedAnswer empty) or with the
  // answer the person changed it to: teaches it and takes it out of
  // «Predlozheniya.txt».
  TeachResult accept(std::size_t row, std::string_view editedAnswer = {});
  // Takes proposal row out of «Predlozheniya.txt»; nothing is taught.
  TeachResult reject(std::size_t row);
  // Puts the unanswered rows given aside in «Ubrano.txt» (a proposal among
  // them is rejected); they are not shown again.
  TeachResult dismiss(const std::vector<std::size_t>& rows);

  // The knowledge editor's form for a new record made of the rows: the
  // question lines (each phrase, one a line, "\n" between them; a
  // proposal's variants each on its line), and the answer (a proposal's
  // answer, else empty).
  std::string editorQuestions(const std::vector<std::size_t>& rows) const;
  std::string editorAnswer(const std::vector<std::size_t>& rows) const;

 private:
  void readUnanswered(const std::unordered_set<std::string>& skipped);
  void markAnsweredNow();
  void stopAwaitingTaughtPhrase(const std::vector<const TeachRow*>& taught);

  ChatState* state_;
  std::size_t maxRows_;
  std::uint64_t historyBytes_;
  std::vector<TeachRow> rows_;
  bool historyWhole_ = true;
};

}  // namespace zorvan::edit
