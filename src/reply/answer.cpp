#include "reply/answer.h"

#include <algorithm>
#include <string_view>

#include "core/pane.h"
#include "core/time_text.h"
#include "reply/matcher.h"
#include "reply/near_miss.h"
#include "reply/random_pick.h"
#include "text/cp1251.h"
#include "text/latin_case.h"

namespace zorvan {
namespace {

constexpr std::string_view kNotUnderstood =
    " Не понял... Научи меня отвечать на это. Если не хочешь - отправь пустую строку."_cp;
constexpr std::string_view kFarewell = " Пока... (Закрытие через 3 секунды)"_cp;
constexpr std::string_view kLaunching = "Запускаю..."_cp;
constexpr std::string_view kCannotLaunch = "Я не могу запустить "_cp;
constexpr std::string_view kNotFoundAt = ", так как не нашел его по адресу "_cp;
constexpr std::string_view kLaunchPrefix = "_ZAPYSK_";

constexpr int kExitWaitMs = 3000;
constexpr int kLaunchWaitMs = 1000;

// The bot's line made of statusText as it stands: " " + "Гомбрик:  " +
// statusText, a line feed when asked for, then refresh and empty statusText.
void sayStatusLine(ChatState* state, Platform* platform, bool lineFeed) {
  state->displayText.append(" ").append(kBotPrefix).append(state->statusText);
  if (lineFeed) state->displayText.push_back('\n');
  platform->refresh(*state);
  state->statusText.clear();
}

// An empty name (the root of this drive) or a drive letter and a colon.
bool isRootName(std::string_view folder) {
  const auto isLatinLetter = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  };
  return folder.empty() || (folder.size() == 2 && isLatinLetter(folder[0]) && folder[1] == ':');
}

int pickAmongSameQuestion(ChatState* state, Platform* platform, int bestRecord) {
  ChatState& s = *state;
  s.candidates.clear();
  const std::string& question = s.questions[bestRecord];
  for (int i = 0; i < s.recordCount; ++i) {
    if (s.questions[i] == question) s.candidates.push_back(i);
  }
  const int n = static_cast<int>(s.candidates.size());
  return s.candidates[pickCandidateNumber(platform->now(), n) - 1];
}

}  // namespace

std::optional<int> findAnsweringRecord(ChatState* state, ReplyKind* kind) {
  ReplyKind found = ReplyKind::matched;
  std::optional<int> best = findBestRecord(state);
  if (!best && state->understandSimilar == 1) {
    best = findNearMissRecord(state);
    found = ReplyKind::similar;
  }
  if (kind != nullptr) *kind = best ? found : ReplyKind::notUnderstood;
  return best;
}

void replyToPhrase(ChatState* state, Platform* platform) {
  ChatState& s = *state;
  const std::optional<int> best = findAnsweringRecord(state, &s.lastReplyKind);
  s.lastReplyBest = -1;
  s.lastReplyGiven = -1;
  if (!best) {
    s.statusText = kNotUnderstood;
    sayStatusLine(state, platform, true);
    s.awaitingAnswer = 1;
    return;
  }
  const int picked = pickAmongSameQuestion(state, platform, *best);
  const std::string answer = s.answers[picked];
  s.lastReplyBest = *best;
  s.lastReplyGiven = picked;

  if (equalsIgnoringLatinCase(answer, "_TIME_")) {
    s.statusText.assign(" ").append(ctimeText(platform->now()));
    sayStatusLine(state, platform, false);  // the time text ends in its own line feed
    s.awaitingAnswer = 0;
  } else if (equalsIgnoringLatinCase(answer, "_EXIT_")) {
    s.statusText = kFarewell;
    sayStatusLine(state, platform, false);
    s.awaitingAnswer = 0;
    platform->wait(kExitWaitMs);
    platform->endDialog();
  } else if (equalsIgnoringLatinCase(answer, "_PYT_")) {
    s.statusText.assign(" ").append(utf8ToCp1251(s.programFolder));
    sayStatusLine(state, platform, true);
    s.awaitingAnswer = 0;
  } else if (answer.starts_with(kLaunchPrefix)) {
    launchFromAnswer(state, platform, answer);
  } else {
    s.statusText.assign(" ").append(answer);
    sayStatusLine(state, platform, true);
    s.awaitingAnswer = 0;
  }
}

bool isDirectiveAnswer(std::string_view answer) {
  return equalsIgnoringLatinCase(answer, "_TIME_") || equalsIgnoringLatinCase(answer, "_EXIT_") ||
         equalsIgnoringLatinCase(answer, "_PYT_") || answer.starts_with(kLaunchPrefix);
}

void launchFromAnswer(ChatState* state, Platform* platform, const std::string& answer) {
  std::string path = answer.substr(std::min(answer.size(), kLaunchPrefix.size()));
  std::replace(path.begin(), path.end(), '\\', '/');
  const std::size_t slash = path.rfind('/');
  const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
  // A file in a root folder keeps the root: "/hello" is /hello and "C:/go.exe"
  // is C:/go.exe, never a file of the current folder (an empty folder) or of
  // the drive's current folder ("C:").
  if (slash != std::string::npos && isRootName(folder)) folder.push_back('/');

  if (platform->launchFile(file, folder)) {
    state->statusText = kLaunching;
  } else {
    state->statusText.assign(kCannotLaunch).append(file).append(kNotFoundAt).append(folder);
  }
  sayStatusLine(state, platform, true);
  state->awaitingAnswer = 0;
  platform->wait(kLaunchWaitMs);
}

}  // namespace zorvan
