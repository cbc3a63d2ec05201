#include "reply/answer.h"

#include <algorithm>
#include <string_view>

#include "core/pane.h"
#include "core/time_text.h"
#include "reply/matcher.h"
#include "reply/near_miss.h"
#include "reply/random_pick.h"
#include "reply/sure_match.h"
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
void sayStatusLine(Controls* controls, Platform* platform, bool lineFeed) {
  controls->displayText.append(" ").append(kBotPrefix).append(controls->statusText);
  if (lineFeed) controls->displayText.push_back('\n');
  platform->refresh(*controls);
  controls->statusText.clear();
}

// An empty name (the root of this drive) or a drive letter and a colon.
bool isRootName(std::string_view folder) {
  const auto isLatinLetter = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  };
  return folder.empty() || (folder.size() == 2 && isLatinLetter(folder[0]) && folder[1] == ':');
}

int pickAmongSameQuestion(const KnowledgeBase& base, MatcherState* matcher, Platform* platform,
                          int bestRecord) {
  matcher->candidates.clear();
  const std::string& question = base.questions[bestRecord];
  for (int i = 0; i < base.recordCount; ++i) {
    if (base.questions[i] == question) matcher->candidates.push_back(i);
  }
  const int n = static_cast<int>(matcher->candidates.size());
  return matcher->candidates[pickCandidateNumber(platform->now(), n) - 1];
}

}  // namespace

std::optional<int> findAnsweringRecord(KnowledgeBase* base, MatcherState* matcher, ReplyKind* kind,
                                       int* setAside, bool* setAsideSimilar) {
  if (setAside != nullptr) *setAside = -1;
  if (setAsideSimilar != nullptr) *setAsideSimilar = false;
  // A guess counts as no match. The second look is for phrases whose words
  // the base does not hold; one whose words it holds, too commonly, is not
  // looked at again.
  const auto keepIfSure = [&](std::optional<int>* record, bool similar) {
    if (!*record || matcher->sureAnswersOnly != 1) return false;
    if (isSureMatch(*base, matcher, **record, similar)) return false;
    if (setAside != nullptr) *setAside = **record;
    if (setAsideSimilar != nullptr) *setAsideSimilar = similar;
    record->reset();
    return true;
  };
  ReplyKind found = ReplyKind::matched;
  std::optional<int> best = findBestRecord(base, matcher);
  const bool guessed = keepIfSure(&best, false);
  if (!best && !guessed && matcher->understandSimilar == 1) {
    best = findNearMissRecord(base, matcher);
    found = ReplyKind::similar;
    keepIfSure(&best, true);
  }
  if (kind != nullptr) *kind = best ? found : ReplyKind::notUnderstood;
  return best;
}

bool replyToPhrase(Controls* controls, KnowledgeBase* base, MatcherState* matcher,
                   const DataFolder& folder, Platform* platform) {
  Controls& c = *controls;
  MatcherState& m = *matcher;
  const std::optional<int> best = findAnsweringRecord(base, matcher, &m.lastReplyKind,
                                                      &m.lastReplySetAside, &m.lastSetAsideSimilar);
  m.lastReplyBest = -1;
  m.lastReplyGiven = -1;
  if (!best) {
    c.statusText = kNotUnderstood;
    sayStatusLine(controls, platform, true);
    return true;
  }
  const int picked = pickAmongSameQuestion(*base, matcher, platform, *best);
  const std::string answer = base->answers[picked];
  m.lastReplyBest = *best;
  m.lastReplyGiven = picked;

  if (equalsIgnoringLatinCase(answer, "_TIME_")) {
    c.statusText.assign(" ").append(ctimeText(platform->now()));
    sayStatusLine(controls, platform, false);  // the time text ends in its own line feed
  } else if (equalsIgnoringLatinCase(answer, "_EXIT_")) {
    c.statusText = kFarewell;
    sayStatusLine(controls, platform, false);
    platform->wait(kExitWaitMs);
    platform->endDialog();
  } else if (equalsIgnoringLatinCase(answer, "_PYT_")) {
    c.statusText.assign(" ").append(utf8ToCp1251(folder.programFolder));
    sayStatusLine(controls, platform, true);
  } else if (answer.starts_with(kLaunchPrefix)) {
    launchFromAnswer(controls, platform, answer);
  } else {
    c.statusText.assign(" ").append(answer);
    sayStatusLine(controls, platform, true);
  }
  return false;
}

bool isDirectiveAnswer(std::string_view answer) {
  return equalsIgnoringLatinCase(answer, "_TIME_") || equalsIgnoringLatinCase(answer, "_EXIT_") ||
         equalsIgnoringLatinCase(answer, "_PYT_") || answer.starts_with(kLaunchPrefix);
}

void launchFromAnswer(Controls* controls, Platform* platform, const std::string& answer) {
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
    controls->statusText = kLaunching;
  } else {
    controls->statusText.assign(kCannotLaunch).append(file).append(kNotFoundAt).append(folder);
  }
  sayStatusLine(controls, platform, true);
  platform->wait(kLaunchWaitMs);
}

}  // namespace zorvan
