#include "dialogue/commands.h"

#include <optional>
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
  state->commandInserted = 1;
  const std::optional<std::string> chosen = platform->chooseFileToLaunch();
  state->inputText = "_ZAPYSK_";
  state->inputText += chosen ? *chosen : std::string(kLaunchHint);
  platform->refresh(*state);
}

void insertLastPhrase(ChatState* state, Platform* platform) {
  state->inputText = state->lastPhrase;
  platform->refresh(*state);
  state->awaitingAnswer = 0;
  platform->focusInput();
}

}  // namespace zorvan
