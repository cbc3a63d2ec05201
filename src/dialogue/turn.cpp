/*
 * Sends one entered phrase down one of four paths: a learning turn, silence, an answer to teach or
 * an ordinary reply. The awaitingAnswer flag links the turns: a reply that returns true sets it,
 * and the next phrase then goes to teachAnswer.
 */
#include "dialogue/turn.h"

#include <string_view>

#include "core/capitalise.h"
#include "core/pane.h"
#include "log/log_files.h"
#include "reply/answer.h"
#include "reply/tokenize.h"
#include "teach/learning_mode.h"
#include "teach/teaching.h"

namespace zorvan {
namespace {

constexpr std::string_view kSilentPerson = "Молчу..."_cp;
constexpr std::string_view kSilentBot = "И я помолчу тоже..."_cp;

void silence(ChatState* state, Platform* platform) {
  ChatState& s = *state;
  s.commandInserted = 0;
  appendPersonLine(state, kSilentPerson);
  s.inputText.clear();
  sayBot(state, platform, kSilentBot);
  // Silence declines the request, so the next phrase is an ordinary one.
  s.awaitingAnswer = 0;
  writeLog(s, s);
  platform->focusInput();
}

}  // namespace

void processTurn(ChatState* state, Platform* platform) {
  ChatState& s = *state;
  readControls(state, platform);
  if (s.learningMode == 1) {
    learningTurn(state, platform);
    return;
  }
  pageDisplay(state, platform);
  s.turnWeight += 1.0;
  if (s.inputText.empty()) {
    silence(state, platform);
    return;
  }
  // An inserted phrase keeps its letters as they are; the flag is cleared below and serves one
  // turn.
  if (s.commandInserted != 1) capitalisePhrase(&s.inputText);
  s.commandInserted = 0;
  if (s.inputText[0] == '.') {
    s.awaitingAnswer = 1;
    s.inputText.erase(0, 1);
    if (s.inputText.empty()) {
      silence(state, platform);
      return;
    }
  }
  if (s.inputText[0] == '_') s.awaitingAnswer = 1;
  // Skipped while an answer is awaited, or the answer would overwrite the question it belongs to.
  if (s.awaitingAnswer == 0) s.lastPhrase = s.inputText;
  if (s.awaitingAnswer == 1) {
    teachAnswer(state, platform);
    writeLog(s, s);
    return;
  }
  tokenizeInput(s, state);
  appendPersonLine(state, s.inputText);
  // Cleared only after the tokenizer and the pane have used the text.
  s.inputText.clear();
  platform->refresh(s);
  s.awaitingAnswer =
      replyToPhrase(state, state, state, s, platform, s.learnInTalk != kLearnNever) ? 1 : 0;
  writeLog(s, s);
  platform->focusInput();
}

}  // namespace zorvan
