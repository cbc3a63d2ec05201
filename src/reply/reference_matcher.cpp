#include "reply/reference_matcher.h"

#include <string>
#include <string_view>
#include <vector>

#include "base/stop_words.h"
#include "text/latin_case.h"

namespace zorvan {

std::optional<int> findBestRecordReference(const KnowledgeBase& base, MatcherState* matcher) {
  // A stop word is a stop word wherever it is tested, so the test is made
  // once per input word.
  std::vector<const std::string*> counted;
  for (int j = 0; j < matcher->inputWordCount; ++j) {
    if (!isStopWord(base, matcher->inputWords[j])) counted.push_back(&matcher->inputWords[j]);
  }
  matcher->matchCounts.resize(base.recordCount);

  // First pass: every score, and the best complete variant.
  int bestFullCount = 0;
  int bestPartialCount = 0;
  int bestRecord = -1;
  for (int i = 0; i < base.recordCount; ++i) {
    const WordIndex::Record variants = base.variantWords[i];
    for (int v = 0; v < base.variantCounts[i]; ++v) {
      int score = 0;
      const auto wordCount = static_cast<std::size_t>(base.variantWordCounts[i][v]);
      variants[v].forEachWord(wordCount, [&](std::string_view word) {
        int pairs = 0;
        for (const std::string* input : counted) {
          if (equalsIgnoringLatinCase(word, *input)) ++pairs;
        }
        score += pairs;
      });
      matcher->matchCounts[i][v] = static_cast<MatchCount>(score);
      if (score == base.variantWordCounts[i][v] && score > 0 && score > bestFullCount) {
        bestFullCount = score;
        bestRecord = i;
      }
    }
  }
  // Second pass: a partial variant that beats every complete one.
  for (int i = 0; i < base.recordCount; ++i) {
    for (int v = 0; v < base.variantCounts[i]; ++v) {
      const int score = matcher->matchCounts[i][v];
      if (score > bestPartialCount && score > bestFullCount) {
        bestPartialCount = score;
        bestRecord = i;
      }
    }
  }

  // findBestRecord clears only the entries of the words it scored last time;
  // leave it a true note of where this run's scores above 0 are.
  matcher->scoredKeys.clear();
  for (const std::string* input : counted) {
    const WordId key = base.variantWords.findKey(*input);
    if (key != kNoWord) matcher->scoredKeys.push_back(key);
  }
  matcher->scoredFromWords = 0;

  if (bestPartialCount <= 0 && bestFullCount <= 0) return std::nullopt;
  return bestRecord;
}

}  // namespace zorvan
