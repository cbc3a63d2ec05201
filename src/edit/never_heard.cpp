#include "edit/never_heard.h"

#include <string_view>

#include "base/knowledge_base.h"
#include "reply/answer.h"
#include "reply/tokenize.h"
#include "text/cp1251.h"

namespace zorvan::edit {

using namespace zorvan::literals;

namespace {

// The first words of an answer, for naming its record on one line.
std::string shortened(std::string_view text) {
  constexpr std::size_t kRoom = 60;
  if (text.size() <= kRoom) return std::string(text);
  return std::string(text.substr(0, kRoom - 3)) + "...";
}

std::string alwaysAnswers(const LostQuestion& lost) {
  return std::string("всегда отвечает запись «"_cp) + shortened(lost.winnerAnswer) +
         std::string("»."_cp);
}

}  // namespace

HeardCheck checkHeard(ChatState* state, int record) {
  HeardCheck check;
  if (record < 0 || record >= state->recordCount) return check;
  const std::vector<std::string> questions = draftOf(recordTextAt(*state, record)).variants;
  check.questionCount = static_cast<int>(questions.size());
  // The scores and working tables of the conversation's latest reply stay
  // as they are: the next reply clears only what that reply scored.
  MatcherState scratch = *state;
  for (const std::string& question : questions) {
    Controls phrase;
    phrase.inputText = question;
    tokenizeInput(phrase, &scratch);
    const std::optional<int> best = findAnsweringRecord(state, &scratch);
    // The random pick draws among the records asking exactly the best
    // record's question; any other record is never drawn.
    if (!best || state->questions[*best] == state->questions[record]) continue;
    check.lost.push_back({question, state->answers[*best], state->questions[*best]});
  }
  return check;
}

HeardCheck checkHeard(ChatState* state, const std::string& recordText) {
  for (int i = 0; i < state->recordCount; ++i) {
    if (recordTextAt(*state, i) == recordText) return checkHeard(state, i);
  }
  return {};
}

std::string heardText(const HeardCheck& check) {
  if (check.lost.empty()) return {};
  if (check.questionCount == 1) {
    return std::string("На этот вопрос "_cp) + alwaysAnswers(check.lost.front());
  }
  std::string text;
  for (const LostQuestion& lost : check.lost) {
    if (!text.empty()) text += " ";
    text +=
        std::string("На вопрос «"_cp) + lost.question + std::string("» "_cp) + alwaysAnswers(lost);
  }
  return text;
}

std::optional<RecordDraft> joinedDraft(const RecordDraft& draft, const HeardCheck& check) {
  if (!check.neverHeard()) return std::nullopt;
  const std::string& questions = check.lost.front().winnerQuestions;
  for (const LostQuestion& lost : check.lost) {
    if (lost.winnerQuestions != questions) return std::nullopt;
  }
  // Split as the base splits a line: any answer before the first "#".
  RecordDraft joined{draft.answer, draftOf("-#" + questions).variants};
  // A question part the editor cannot write back byte for byte (an empty
  // variant between two "#") would make a set of its own again.
  if (recordTextOf(joined) != draft.answer + "#" + questions) return std::nullopt;
  return joined;
}

std::string joinOfferText(const HeardCheck& check) {
  if (check.lost.empty()) return {};
  return std::string("Поставить запись в набор записи «"_cp) +
         shortened(check.lost.front().winnerAnswer) +
         std::string("» (тот же текст вопроса), чтобы бот выбирал ответ из них случайно?"_cp);
}

}  // namespace zorvan::edit
