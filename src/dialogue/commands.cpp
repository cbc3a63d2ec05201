#include "dialogue/commands.h"

#include <string>

#include "text/cp1251.h"

namespace zorvan {

using namespace zorvan::literals;

namespace {
constexpr std::string_view kLaunchHint = "адрес запускаемой программы или файла..."_cp;
}

void insertDirective(ChatState* state, Platform* platform, std::string_view directive) {
  state->commandInserted = 1;
  state->inputText = directive;
  platform->refresh(*state);
}

void insertLaunchDirective(ChatState* state, Platform* platform) {
  const FileChoice choice = platform->chooseFileToLaunch();
  // A path the base cannot store (a "#" would split the record) is refused
  // by the front end, which has said why; the box keeps what it held.
  if (choice.outcome == FileChoice::Outcome::refused) return;
  state->commandInserted = 1;
  state->inputText = "_ZAPYSK_";
  state->inputText +=
      choice.outcome == FileChoice::Outcome::chosen ? choice.path : std::string(kLaunchHint);
  platform->refresh(*state);
}

void insertLastPhrase(ChatState* state, Platform* platform) {
  state->inputText = state->lastPhrase;
  platform->refresh(*state);
  state->awaitingAnswer = 0;
  platform->focusInput();
}

}  // namespace zorvan
