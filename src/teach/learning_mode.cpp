#include "teach/learning_mode.h"

#include <cstdint>
#include <limits>
#include <string>

#include "core/capitalise.h"
#include "core/pane.h"
#include "log/log_files.h"
#include "teach/teaching.h"
#include "text/marked_line_reader.h"
#include "text/marked_lines.h"
#include "text/safe_rewrite.h"
#include "text/text_file.h"

namespace zorvan {
namespace {

constexpr std::string_view kLearningOn =
    "Включен режим обучения. Теперь я буду задавать вопросы."_cp;
constexpr std::string_view kLearningOff = "Режим обучения выключен."_cp;
constexpr std::string_view kLearningNotAllowed =
    "Режим обучения не включаю: учиться в разговоре мне сейчас не разрешено (Управление — "
    "Учиться в разговоре)."_cp;
constexpr std::string_view kNoMoreQuestions = "Больше вопросов не имею. Спасибо."_cp;
constexpr std::string_view kSkipped = "Пропустил..."_cp;
constexpr std::string_view kQuestionPrefix = "Вопрос:  "_cp;
constexpr std::string_view kAnswerPrefix = "Ответ №"_cp;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

void appendAnswerLine(ChatState* state, int number, std::string_view answer) {
  state->displayText.append(" ")
      .append(kAnswerPrefix)
      .append(std::to_string(number))
      .append(":  ")
      .append(answer)
      .append("\n");
}

void endWalk(ChatState* state, Platform* platform) {
  ChatState& s = *state;
  s.learningCursor = -1;
  toggleLearningMode(state, platform);
  pageDisplay(state, platform);
  s.turnWeight += 0.5;
  // Said in the pane only; the status line is not given this text.
  s.displayText.append(" ").append(kBotPrefix).append(kNoMoreQuestions).append("\n");
  platform->refresh(s);
  s.statusText.clear();
  platform->focusInput();
}

// True when a record before index has the same question part, so index was
// listed with that record's group already.
bool askedWithEarlierRecord(const ChatState& s, int index) {
  const std::string& question = s.questions[index];
  for (int i = 0; i < index; ++i) {
    if (s.questions[i] == question) return true;
  }
  return false;
}

}  // namespace

void toggleLearningMode(ChatState* state, Platform* platform) {
  ChatState& s = *state;
  pageDisplay(state, platform);
  s.turnWeight += 0.5;
  if (s.learningMode == 1) {
    s.learningMode = 0;
    platform->setCaption(std::string(kCaption));
    return;
  }
  s.learningMode = 1;
  sayBot(state, platform, kLearningOn);
  s.awaitingAnswer = 0;
  writeLog(s, s);
  platform->focusInput();
  platform->setCaption(std::string(kLearningCaption));
  askNextQuestion(state, platform);
}

void toggleLearningModeFromMenu(ChatState* state, Platform* platform) {
  const bool switchingOff = state->learningMode == 1;
  if (!switchingOff && state->learnInTalk == kLearnNever) {
    // Every reply of the walk would be thrown away.
    sayBot(state, platform, kLearningNotAllowed);
    platform->focusInput();
    return;
  }
  toggleLearningMode(state, platform);
  // Switching on is said in the pane (and a walk that ends at once says so
  // there too); switching off would otherwise change only the caption.
  if (switchingOff) sayInStatusLine(state, platform, kLearningOff);
}

void askNextQuestion(ChatState* state, Platform* platform) {
  ChatState& s = *state;
  // Only the records loaded at start are walked: the ones taught meanwhile
  // are this run's own answers.
  const int end = s.initialRecordCount;
  if (s.learningCursor < -1) s.learningCursor = -1;
  do {
    // Compared before adding, so a cursor of INT_MAX cannot overflow.
    if (s.learningCursor >= end - 1) {
      endWalk(state, platform);
      return;
    }
    ++s.learningCursor;
  } while (askedWithEarlierRecord(s, s.learningCursor));

  const int asked = s.learningCursor;
  const std::string& question = s.questions[asked];
  pageDisplay(state, platform);
  s.turnWeight += 1.5;
  s.statusText = question;
  s.lastPhrase = question;
  s.displayText.append("\n ").append(kQuestionPrefix).append(question).append("\n");
  appendAnswerLine(state, 1, s.answers[asked]);
  platform->refresh(s);
  s.statusText.clear();

  int number = 1;
  for (int i = asked + 1; i < end; ++i) {
    if (s.questions[i] != question) continue;
    pageDisplay(state, platform);
    s.turnWeight += 0.5;
    appendAnswerLine(state, ++number, s.answers[i]);
    platform->refresh(s);
    s.statusText.clear();
  }
  platform->focusInput();
}

void learningTurn(ChatState* state, Platform* platform) {
  ChatState& s = *state;
  if (s.inputText.empty()) {
    pageDisplay(state, platform);
    s.turnWeight += 0.5;
    s.commandInserted = 0;
    sayBot(state, platform, kSkipped);
    s.awaitingAnswer = 0;
    askNextQuestion(state, platform);
    platform->focusInput();
    return;
  }
  pageDisplay(state, platform);
  s.turnWeight += 1.0;
  // A leading "." or "_" is part of the answer here: every reply is taught.
  if (s.commandInserted != 1) capitalisePhrase(&s.inputText);
  s.commandInserted = 0;
  s.awaitingAnswer = 1;
  const TeachOutcome outcome = teachAnswer(state, platform);
  if (outcome == TeachOutcome::refused) {
    // The same question stays open for a reply the base can hold, and the
    // status line keeps the reason; outside learning mode nothing is awaited.
    s.awaitingAnswer = 0;
    return;
  }
  if (outcome == TeachOutcome::notTaught) {
    // Learning in the conversation was switched off during the walk: asking
    // more questions whose answers are not kept would waste the person's time.
    toggleLearningMode(state, platform);
    return;
  }
  platform->refresh(s);
  s.statusText.clear();
  platform->focusInput();
  askNextQuestion(state, platform);
}

std::optional<int> parseLearningCursor(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && isLineWhite(text[i])) ++i;
  if (i == text.size()) return std::nullopt;
  const bool negative = text[i] == '-';
  if (text[i] == '-' || text[i] == '+') ++i;
  if (i == text.size() || !isDigit(text[i])) return 0;
  // Digits past the range of an int only need to be told apart from it, so
  // the value stops growing once it is out of range.
  constexpr std::int64_t kOutOfRange = std::int64_t{std::numeric_limits<int>::max()} + 2;
  std::int64_t magnitude = 0;
  for (; i < text.size() && isDigit(text[i]); ++i) {
    if (magnitude < kOutOfRange) magnitude = magnitude * 10 + (text[i] - '0');
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value < -1 || value > std::numeric_limits<int>::max()) return -1;
  return static_cast<int>(value);
}

void loadLearningCursor(DialogueFlags* flags, const DataFolder& folder) {
  // The file is read piece by piece and only what can change the number is
  // kept: white space before it is passed over, leading zeros are dropped,
  // and reading stops at the first byte after the number, or once the digits
  // are too many for any int. So a file of any size reads in a fixed buffer,
  // and what is kept parses to the number the whole text would.
  constexpr std::size_t kEnoughDigits = 20;
  enum class Phase { blank, sign, digits, done };
  TextFileReader reader(dataFilePath(folder, kParamFileName));
  std::string kept;
  Phase phase = Phase::blank;
  std::string_view piece;
  while (phase != Phase::done && reader.next(&piece)) {
    for (const char c : piece) {
      if (phase == Phase::blank) {
        if (isLineWhite(c)) continue;
        kept.push_back(c);
        phase = (c == '-' || c == '+') ? Phase::sign : isDigit(c) ? Phase::digits : Phase::done;
      } else if (phase == Phase::sign) {
        kept.push_back(c);
        phase = isDigit(c) ? Phase::digits : Phase::done;
      } else if (!isDigit(c)) {
        phase = Phase::done;
      } else if (kept.back() == '0' && (kept.size() == 1 || !isDigit(kept[kept.size() - 2]))) {
        kept.back() = c;  // a leading zero counts for nothing
      } else {
        kept.push_back(c);
        if (kept.size() > kEnoughDigits) phase = Phase::done;
      }
      if (phase == Phase::done) break;
    }
  }
  if (reader.status() != FileStatus::ok) return;
  if (const std::optional<int> cursor = parseLearningCursor(kept)) flags->learningCursor = *cursor;
}

void saveLearningCursor(const DialogueFlags& flags, const DataFolder& folder) {
  // A lost cursor only restarts the walk, so the file is not flushed to disk.
  // A link is replaced by the folder's own file: it may lead to a file of
  // another folder, or to any file of the person's.
  rewriteFile(dataFilePath(folder, kParamFileName), std::to_string(flags.learningCursor),
              Durability::skipFlush, LinkRule::replaceLinks);
}

}  // namespace zorvan
