// The bot's half of an ordinary turn: the answer, or a request to be taught.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/data_files.h"
#include "core/platform.h"
#include "reply/matcher_state.h"

namespace zorvan {

// Matches the words left by tokenizeInput; when nothing matches and
// understandSimilar is 1, takes the second look (findNearMissRecord). No
// match: asks to be taught and returns true (the dialogue then awaits the
// answer). Otherwise picks at random one of the records whose question part
// equals the best record's and says its answer, or carries out its directive
// ("_TIME_", "_EXIT_", "_PYT_": the program folder, "_ZAPYSK_" +
// path), and returns false. Adds one bot line to the pane and refreshes
// exactly once on every path. When mayBeTaught is false (the person let
// nothing said in the conversation be taught), no match is told by
// «Не понял...» alone, with no offer to be taught, and returns false.
bool replyToPhrase(Controls* controls, KnowledgeBase* base, MatcherState* matcher,
                   const DataFolder& folder, Platform* platform, bool mayBeTaught = true);

// The record replyToPhrase answers from: findBestRecord's, or, when that
// finds nothing and understandSimilar is 1, findNearMissRecord's; records
// whose answer holds a forbidden word left out of both. When
// sureAnswersOnly is 1, a record whose match rests only on frequent words
// (reply/sure_match.h) counts as none found, and a phrase so matched gets no
// second look. kind, when given, is set to which of them found it, or to
// notUnderstood; setAside, when given, to the last record set aside so (-1:
// none) and setAsideSimilar to whether the second look found it.
std::optional<int> findAnsweringRecord(KnowledgeBase* base, MatcherState* matcher,
                                       ReplyKind* kind = nullptr, int* setAside = nullptr,
                                       bool* setAsideSimilar = nullptr);

// Whether the answer of record holds a word of the base's forbidden list
// ("Zapret.txt"). Such an answer is never given: replyToPhrase and
// findAnsweringRecord answer as if the record were not in the base.
bool holdsForbiddenAnswer(const KnowledgeBase& base, int record);

// Whether replyToPhrase carries out answer instead of saying it: "_TIME_",
// "_EXIT_" or "_PYT_" (Latin case ignored), or "_ZAPYSK_" and a path.
bool isDirectiveAnswer(std::string_view answer);

// Launches the path after "_ZAPYSK_" in answer: the name after its last "/"
// (or "\") in the folder before it, the folder without that separator unless
// it is a root ("/", "C:/"); a path with no separator is a bare name for the
// platform to look up. Reports the launch or the failure, then waits one
// second.
void launchFromAnswer(Controls* controls, Platform* platform, const std::string& answer);

}  // namespace zorvan
