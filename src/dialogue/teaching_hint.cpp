/*
 * Turns the chat state into one Windows-1251 sentence for the input box. teachingHint asks
 * teachingStage for the stage; the two teaching stages then go through questionHint, which tries a
 * long sentence, a short one and at last a plain cut. An empty string from withQuestion means that
 * this form does not fit and the next is due. One character is one byte here, so sizes are
 * compared with columns directly.
 */
#include "dialogue/teaching_hint.h"

#include <string_view>

#include "text/cp1251.h"

namespace zorvan {

using namespace zorvan::literals;

namespace {

constexpr std::string_view kFirstStart = "Напишите фразу и нажмите Enter"_cp;
constexpr std::string_view kAnswerBefore = "Следующая фраза станет ответом на «"_cp;
constexpr std::string_view kAnswerAfter = "». Пустая строка — не учить."_cp;
constexpr std::string_view kAnswerShortBefore = "Ответ на «"_cp;
constexpr std::string_view kAnswerShortAfter = "»; пусто — не учить"_cp;
constexpr std::string_view kLearningBefore = "Фраза станет ответом на вопрос «"_cp;
constexpr std::string_view kLearningAfter = "». Пустая строка — пропустить."_cp;
constexpr std::string_view kLearningShortBefore = "Ответ на «"_cp;
constexpr std::string_view kLearningShortAfter = "»; пусто — пропустить"_cp;
constexpr char kEllipsis = '\x85';
// A question cut shorter than this says too little to keep the long form.
constexpr std::size_t kShortestQuestion = 8;

// text cut to maxColumns, its last character "…" when anything was cut.
std::string cut(std::string_view text, std::size_t maxColumns) {
  if (text.size() <= maxColumns) return std::string(text);
  // Without this, maxColumns - 1 would wrap around and substr would return the whole text.
  if (maxColumns == 0) return {};
  std::string shown(text.substr(0, maxColumns - 1));
  shown.push_back(kEllipsis);
  return shown;
}

// before + question + after, the question cut to what fits, as long as at
// least `shortest` of its characters (the ellipsis counted) can stay.
std::string withQuestion(std::string_view before, std::string_view question, std::string_view after,
                         std::size_t maxColumns, std::size_t shortest) {
  const std::size_t frame = before.size() + after.size();
  // Tested before the subtraction below, which would wrap around too.
  if (frame > maxColumns) return {};
  const std::size_t room = maxColumns - frame;
  // A question that fits whole passes however short it is: with room 5 and shortest 8, five
  // characters stay and six are refused.
  if (room < question.size() && room < shortest) return {};
  std::string text(before);
  text += cut(question, room);
  text += after;
  return text;
}

std::string questionHint(std::string_view question, std::size_t maxColumns, bool learning) {
  std::string text =
      withQuestion(learning ? kLearningBefore : kAnswerBefore, question,
                   learning ? kLearningAfter : kAnswerAfter, maxColumns, kShortestQuestion);
  if (!text.empty()) return text;
  const std::string_view shortBefore = learning ? kLearningShortBefore : kAnswerShortBefore;
  const std::string_view shortAfter = learning ? kLearningShortAfter : kAnswerShortAfter;
  // 2 leaves at least one character of the question before the ellipsis.
  text = withQuestion(shortBefore, question, shortAfter, maxColumns, 2);
  if (!text.empty()) return text;
  // Built whole and cut from the end, so the closing words go first and the question's beginning
  // stays as long as it can.
  std::string whole(shortBefore);
  whole += question;
  whole += shortAfter;
  return cut(whole, maxColumns);
}

}  // namespace

TeachingStage teachingStage(const ChatState& state) {
  // Learning is tested first, as in processTurn, so it wins when both flags are 1.
  if (state.learningMode == 1) return TeachingStage::learning;
  if (state.awaitingAnswer == 1) return TeachingStage::awaitingAnswer;
  // An empty pane is not enough: with text still in logBuffer the stage is talking.
  if (state.displayText.empty() && state.logBuffer.empty()) return TeachingStage::firstStart;
  return TeachingStage::talking;
}

std::string teachingHint(const ChatState& state, std::size_t maxColumns) {
  switch (teachingStage(state)) {
    case TeachingStage::firstStart:
      return cut(kFirstStart, maxColumns);
    case TeachingStage::awaitingAnswer:
      return questionHint(state.lastPhrase, maxColumns, false);
    case TeachingStage::learning:
      return questionHint(state.lastPhrase, maxColumns, true);
    case TeachingStage::talking:
      break;
  }
  return {};
}

}  // namespace zorvan
