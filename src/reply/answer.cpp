#include "reply/answer.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/stop_words.h"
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
// The offer to be taught would be untrue when nothing said is taught.
constexpr std::string_view kNotUnderstoodOnly = " Не понял..."_cp;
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

// Which record findBestRecord's rule picks among the places' scores, the
// records whose answer holds a forbidden word left out: the highest score, a
// complete variant before an incomplete one, then the lowest record.
template <typename Scores>
std::optional<int> bestAllowedPlace(const KnowledgeBase& base, const Scores& scores,
                                    bool atLeastHalf) {
  int top = 0;
  bool topComplete = false;
  int winner = -1;
  std::unordered_map<int, bool> barred;
  for (const auto& [place, score] : scores) {
    const int record = recordOf(place);
    const int words = base.variantWordCounts[record][variantOf(place)];
    if (score <= 0 || (atLeastHalf && score * 2 < words)) continue;
    const bool complete = score == words;
    const bool better = score > top || (score == top && complete && !topComplete) ||
                        (score == top && complete == topComplete && record < winner);
    if (!better) continue;
    const auto known = barred.try_emplace(record, false);
    if (known.second) known.first->second = holdsForbiddenAnswer(base, record);
    if (known.first->second) continue;
    top = score;
    topComplete = complete;
    winner = record;
  }
  if (winner < 0) return std::nullopt;
  return winner;
}

// findBestRecord's answer as if the records whose answer holds a forbidden
// word were not in the base. Scored afresh from the word index, apart from
// matchCounts, which keep findBestRecord's scores: this runs only when the
// record found first may not be said.
std::optional<int> bestAllowedRecord(KnowledgeBase* base, const MatcherState& matcher) {
  base->variantWords.updatePlaces();
  const WordIndex& index = base->variantWords;
  std::unordered_map<Place, int> scores;
  for (int j = 0; j < matcher.inputWordCount; ++j) {
    const std::string& word = matcher.inputWords[j];
    if (isStopWord(*base, word)) continue;
    const WordId key = index.findKey(word);
    if (key == kNoWord) continue;
    for (const Posting posting : index.postingsOf(key)) {
      if (recordOf(placeIn(posting)) >= base->recordCount) continue;
      scores[placeIn(posting)] += timesOf(posting);
    }
  }
  return bestAllowedPlace(*base, scores, false);
}

// The same for the second look: its scores, only variants scoring at least
// half their words taking part.
std::optional<int> nearMissAllowedRecord(KnowledgeBase* base, MatcherState* matcher) {
  std::vector<std::pair<Place, int>> scores;
  for (const LikeScore& like : scoreLikeVariants(base, matcher)) {
    scores.emplace_back(like.place, like.score);
  }
  return bestAllowedPlace(*base, scores, true);
}

int pickAmongSameQuestion(const KnowledgeBase& base, MatcherState* matcher, Platform* platform,
                          int bestRecord) {
  matcher->candidates.clear();
  const std::string& question = base.questions[bestRecord];
  for (int i = 0; i < base.recordCount; ++i) {
    if (base.questions[i] == question && !holdsForbiddenAnswer(base, i)) {
      matcher->candidates.push_back(i);
    }
  }
  const int n = static_cast<int>(matcher->candidates.size());
  return matcher->candidates[pickCandidateNumber(platform->now(), n) - 1];
}

}  // namespace

bool holdsForbiddenAnswer(const KnowledgeBase& base, int record) {
  return !base.forbiddenWords.empty() &&
         !forbiddenWordIn(base.forbiddenWords, base.answers[record]).empty();
}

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
  if (best && holdsForbiddenAnswer(*base, *best)) best = bestAllowedRecord(base, *matcher);
  const bool guessed = keepIfSure(&best, false);
  if (!best && !guessed && matcher->understandSimilar == 1) {
    best = findNearMissRecord(base, matcher);
    if (best && holdsForbiddenAnswer(*base, *best)) best = nearMissAllowedRecord(base, matcher);
    found = ReplyKind::similar;
    keepIfSure(&best, true);
  }
  if (kind != nullptr) *kind = best ? found : ReplyKind::notUnderstood;
  return best;
}

bool replyToPhrase(Controls* controls, KnowledgeBase* base, MatcherState* matcher,
                   const DataFolder& folder, Platform* platform, bool mayBeTaught) {
  Controls& c = *controls;
  MatcherState& m = *matcher;
  const std::optional<int> best = findAnsweringRecord(base, matcher, &m.lastReplyKind,
                                                      &m.lastReplySetAside, &m.lastSetAsideSimilar);
  m.lastReplyBest = -1;
  m.lastReplyGiven = -1;
  if (!best) {
    c.statusText = mayBeTaught ? kNotUnderstood : kNotUnderstoodOnly;
    sayStatusLine(controls, platform, true);
    return mayBeTaught;
  }
  const int picked = pickAmongSameQuestion(*base, matcher, platform, *best);
  const std::string answer = base->answers[picked];
  m.lastReplyBest = *best;
  m.lastReplyGiven = picked;

  if (equalsIgnoringLatinCase(answer, "_TIME_")) {
    const std::time_t now = platform->now();
    c.statusText.assign(" ").append(m.russianTime == 1 ? russianTimeText(now) : ctimeText(now));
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
