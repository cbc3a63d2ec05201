#include "reply/matcher.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/postings_by_length.h"
#include "base/stop_words.h"

namespace zorvan {
namespace {

// A word of the phrase that counts, by key, with how many times the phrase
// holds it: a word said twice counts twice against each equal variant word.
struct Counted {
  WordId key;
  int times;
};

// The postings of one counted word within a block of records.
struct PostingRun {
  const Posting* first;
  const Posting* end;
};

constexpr Place kNone = UINT32_MAX;

// Phrases whose words have fewer postings than this touch little of the
// table: their postings are gone through in one block, keeping the winner on
// the way. Above it, the table is gone through kBlockRecords records at a
// time: 20 KiB of scores, which stay in the nearest cache while every word's
// postings in the block are added.
constexpr std::size_t kFewPostings = 4096;
constexpr int kBlockRecords = 512;

// The winner so far: the top score, and the first places (the lowest
// records) at that score, of any variant and of a complete one.
struct Winner {
  int top = 0;
  Place first = kNone;
  Place firstComplete = kNone;
};

// Adds to each posting's variant the times the phrase holds the word for
// each time the variant holds it: the posting's lowest bits, masked. Within
// one word's postings every place is another variant's, so no step waits for
// the one before it. The first word of a block finds every score 0, and
// writes its own without reading them.
template <bool kOnce, bool kFirstWord>
void addScores(MatchCount* cells, const Posting* posting, const Posting* end, int times) {
  const auto add = [cells, times](Posting entry) {
    const Posting once = entry & kMaxVariantWordsHeld;
    MatchCount& cell = cells[placeIn(entry)];
    cell = static_cast<MatchCount>((kFirstWord ? 0 : cell) + (kOnce ? once : times * once));
  };
  for (; end - posting >= 8; posting += 8) {
    for (int i = 0; i < 8; ++i) add(posting[i]);
  }
  for (; posting != end; ++posting) add(*posting);
}

template <bool kFirstWord>
void addScores(MatchCount* cells, PostingRun run, int times) {
  if (times == 1) {
    addScores<true, kFirstWord>(cells, run.first, run.end, times);
  } else {
    addScores<false, kFirstWord>(cells, run.first, run.end, times);
  }
}

// Adds the scores as addScores does, keeping the winner on the way. Scores only grow, so a place
// that reaches the final top score is never displaced afterwards, since no score goes above it;
// lower scores reached on the way are dropped when the top rises.
template <bool kFirstWord>
void addScoresKeepingWinner(MatchCount* cells, PostingRun run, int times, Winner* winner) {
  int top = winner->top;
  Place first = winner->first;
  Place firstComplete = winner->firstComplete;
  for (const Posting* posting = run.first; posting != run.end; ++posting) {
    const Posting entry = *posting;
    const Place place = placeIn(entry);
    const int score = (kFirstWord ? 0 : cells[place]) + times * timesOf(entry);
    cells[place] = static_cast<MatchCount>(score);
    if (score < top) continue;
    const bool complete = score == wordsOf(entry);
    if (score > top) {
      top = score;
      first = place;
      firstComplete = complete ? place : kNone;
    } else {
      first = std::min(first, place);
      if (complete) firstComplete = std::min(firstComplete, place);
    }
  }
  *winner = {top, first, firstComplete};
}

// The highest score in [from, to). With SSE2, four runs of eight scores are
// compared at a time, each into a maximum of its own, so that no step waits
// for the one before it. Scores are at most 400, so they compare as signed
// 16-bit numbers.
static_assert(kMaxVariantWords * kMaxInputWords <= INT16_MAX, "a score compares as signed");
MatchCount topScore(const MatchCount* cells, Place from, Place to) {
  Place place = from;
  MatchCount top = 0;
#if defined(__SSE2__)
  static_assert(sizeof(MatchCount) == 2);
  __m128i tops[4] = {_mm_setzero_si128(), _mm_setzero_si128(), _mm_setzero_si128(),
                     _mm_setzero_si128()};
  for (; place + 32 <= to; place += 32) {
    for (int i = 0; i < 4; ++i) {
      const auto* run = reinterpret_cast<const __m128i*>(cells + place + 8 * i);
      tops[i] = _mm_max_epi16(tops[i], _mm_loadu_si128(run));
    }
  }
  __m128i all = _mm_max_epi16(_mm_max_epi16(tops[0], tops[1]), _mm_max_epi16(tops[2], tops[3]));
  all = _mm_max_epi16(all, _mm_shuffle_epi32(all, _MM_SHUFFLE(1, 0, 3, 2)));
  all = _mm_max_epi16(all, _mm_shuffle_epi32(all, _MM_SHUFFLE(2, 3, 0, 1)));
  all = _mm_max_epi16(all, _mm_shufflelo_epi16(all, _MM_SHUFFLE(2, 3, 0, 1)));
  top = static_cast<MatchCount>(_mm_cvtsi128_si32(all) & 0xFFFF);
#endif
  for (; place < to; ++place) top = std::max(top, cells[place]);
  return top;
}

// The first place in [from, to) whose score is top, or to. With SSE2,
// eight scores are compared at a time.
Place firstAtScore(const MatchCount* cells, Place from, Place to, MatchCount top) {
  Place place = from;
#if defined(__SSE2__)
  const __m128i wanted = _mm_set1_epi16(static_cast<short>(top));
  for (; place + 8 <= to; place += 8) {
    const auto* run = reinterpret_cast<const __m128i*>(cells + place);
    const int hits = _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_loadu_si128(run), wanted));
    if (hits != 0)
      return place + static_cast<Place>(__builtin_ctz(static_cast<unsigned>(hits))) / 2;
  }
#else
  // Whole runs are tested without a branch per score.
  constexpr Place kRun = 32;
  for (; place + kRun <= to; place += kRun) {
    unsigned hits = 0;
    for (Place p = place; p < place + kRun; ++p) hits |= cells[p] == top ? 1U : 0U;
    if (hits != 0) break;
  }
#endif
  for (; place < to; ++place) {
    if (cells[place] == top) return place;
  }
  return to;
}

// The first place whose score is top and is its variant's word count, or
// kNone. Every variant that scores holds a counted word, so the block's
// postings lead to each of them.
Place firstCompleteAtScore(const MatchCount* cells, std::span<const PostingRun> runs, int top) {
  Place found = kNone;
  for (const PostingRun& run : runs) {
    for (const Posting* posting = run.first; posting != run.end; ++posting) {
      const Place place = placeIn(*posting);
      if (place >= found) break;
      if (cells[place] == top && wordsOf(*posting) == top) found = place;
    }
  }
  return found;
}

// Looks at the block [from, to) of final scores, after those of every lower
// place: a higher top takes over, an equal one can only bring the first
// complete variant. runs are the block's postings.
void pickFromBlock(MatchCount* cells, std::span<const PostingRun> runs, Place from, Place to,
                   Winner* winner) {
  const MatchCount blockTop = topScore(cells, from, to);
  if (blockTop == 0 || blockTop < winner->top) return;
  if (blockTop > winner->top) {
    winner->top = blockTop;
    winner->first = firstAtScore(cells, from, to, blockTop);
    winner->firstComplete = kNone;
  } else if (winner->firstComplete != kNone) {
    return;
  }
  winner->firstComplete = firstCompleteAtScore(cells, runs, blockTop);
}

// The winner's record: its first complete variant's, else its first
// variant's; nothing when no variant scores.
std::optional<int> winningRecord(const Winner& winner) {
  if (winner.top <= 0) return std::nullopt;
  return recordOf(winner.firstComplete != kNone ? winner.firstComplete : winner.first);
}

// The postings of a run up to limit (it is in place order), taken from it.
PostingRun takeUpTo(PostingRun* run, Posting limit) {
  const Posting* const last = std::lower_bound(run->first, run->end, limit);
  const PostingRun taken{run->first, last};
  run->first = last;
  return taken;
}

// Scoring the variants a word count at a time, longest first, block by block
// of records, keeping the winner on the way. It stops once no shorter
// variant can reach the top score: a variant of n words scores at most n
// times the most times the phrase holds a word.
struct LongestFirst {
  std::span<const Counted> counted;
  // The counted words' postings by length.
  std::span<const PostingsByLength* const> lists;
  // The scores the latest reply left, cleared block by block just before
  // the first scores are added there: the whole table, or these runs.
  bool clearTable;
  std::span<PostingRun> cleared;
  int recordCount;
  int blockRecords;
};

// Gives the fewest words of the variants scored.
int scoreLongestFirst(MatchCount* cells, const LongestFirst& way, Winner* winner) {
  int mostTimes = 0;
  int mostWords = 0;
  for (std::size_t k = 0; k < way.counted.size(); ++k) {
    mostTimes = std::max(mostTimes, way.counted[k].times);
    mostWords = std::max(mostWords, way.lists[k]->mostWords());
  }
  // The first count gone through clears the table, even when no word has
  // a posting.
  const int first = std::max(mostWords, 1);
  std::array<PostingRun, kMaxInputWords> levels{};
  int fewest = first + 1;
  for (int words = first; words >= 1; --words) {
    if (winner->top > words * mostTimes) break;
    const bool firstLevel = words == first;
    for (std::size_t k = 0; k < way.counted.size(); ++k) {
      const std::span<const Posting> level = way.lists[k]->withWords(words);
      levels[k] = {level.data(), level.data() + level.size()};
    }
    for (int blockStart = 0; blockStart < way.recordCount; blockStart += way.blockRecords) {
      const int blockEnd = std::min(blockStart + way.blockRecords, way.recordCount);
      const Posting limit = postingOf(placeOf(blockEnd, 0), 0, 0);
      if (firstLevel && way.clearTable) {
        std::fill(cells + placeOf(blockStart, 0), cells + placeOf(blockEnd, 0), MatchCount{0});
      } else if (firstLevel) {
        for (PostingRun& run : way.cleared) {
          const PostingRun block = takeUpTo(&run, limit);
          for (const Posting* p = block.first; p != block.end; ++p) cells[placeIn(*p)] = 0;
        }
      }
      // Each variant has one word count, so the first word of a count in a
      // block finds its variants' scores 0.
      bool firstWord = true;
      for (std::size_t k = 0; k < way.counted.size(); ++k) {
        const PostingRun run = takeUpTo(&levels[k], limit);
        if (run.first == run.end) continue;
        if (firstWord) {
          addScoresKeepingWinner<true>(cells, run, way.counted[k].times, winner);
        } else {
          addScoresKeepingWinner<false>(cells, run, way.counted[k].times, winner);
        }
        firstWord = false;
      }
    }
    fewest = words;
  }
  return fewest;
}

}  // namespace

std::optional<int> findBestRecord(KnowledgeBase* base, MatcherState* matcher) {
  return findBestRecord(base, matcher, MatchWays{});
}

std::optional<int> findBestRecord(KnowledgeBase* base, MatcherState* matcher,
                                  const MatchWays& ways) {
  // Words parsed by other paths than parseRecords are indexed here.
  base->variantWords.updatePlaces();
  const WordIndex& index = base->variantWords;
  const auto recordCount = static_cast<std::size_t>(base->recordCount);
  matcher->matchCounts.resize(recordCount);

  // A place is the position of its variant's score in the table read as one
  // run of scores, record after record.
  static_assert(kPlaceVariants == kMaxVariants);
  static_assert(sizeof(std::array<MatchCount, kMaxVariants>) == kMaxVariants * sizeof(MatchCount));
  MatchCount* const cells =
      matcher->matchCounts.empty() ? nullptr : matcher->matchCounts.front().data();

  // A word no variant holds cannot score, stop word or not.
  std::array<Counted, kMaxInputWords> counted;
  std::size_t countedKeys = 0;
  for (int j = 0; j < matcher->inputWordCount && j < kMaxInputWords; ++j) {
    const WordId key = index.findKey(matcher->inputWords[j]);
    if (key == kNoWord || isStopWord(*base, matcher->inputWords[j])) continue;
    std::size_t k = 0;
    while (k < countedKeys && counted[k].key != key) ++k;
    if (k == countedKeys) counted[countedKeys++] = {key, 0};
    ++counted[k].times;
  }

  // Every score is 0 but those of the variants holding a word scored last
  // time (only the longer ones, when that reply took them first): clear
  // those, or the whole table when they are many. They are found in runs in
  // place order: a word's postings, or those of each word count it scored.
  std::array<PostingRun, kMaxInputWords * kMaxVariantWordsHeld> cleared{};
  std::size_t clearedRuns = 0;
  std::size_t clearedPostings = 0;
  const auto clear = [&](std::span<const Posting> postings) {
    if (postings.empty()) return;
    cleared[clearedRuns++] = {postings.data(), postings.data() + postings.size()};
    clearedPostings += postings.size();
  };
  for (const WordId key : matcher->scoredKeys) {
    const PostingsByLength* byLength =
        matcher->scoredFromWords > 1 ? index.byLengthOf(key) : nullptr;
    if (byLength == nullptr) {
      clear(index.postingsOf(key));
      continue;
    }
    for (int words = byLength->mostWords(); words >= matcher->scoredFromWords; --words) {
      clear(byLength->withWords(words));
    }
  }
  MatchWay clearing = ways.clearing;
  if (clearing == MatchWay::cheaper) {
    clearing = clearedPostings * 8 > recordCount * kMaxVariants ? MatchWay::clearTable
                                                                : MatchWay::clearPostings;
  }
  if (clearing == MatchWay::clearTable) clearedRuns = 0;
  matcher->scoredKeys.clear();
  for (std::size_t k = 0; k < countedKeys; ++k) matcher->scoredKeys.push_back(counted[k].key);

  // The first word of each block writes its scores without reading the
  // table: let it be the word with the most postings.
  const auto postingsOfCounted = [&index](const Counted& c) {
    return index.postingsOf(c.key).size();
  };
  const auto most = std::max_element(counted.begin(), counted.begin() + countedKeys,
                                     [&](const Counted& a, const Counted& b) {
                                       return postingsOfCounted(a) < postingsOfCounted(b);
                                     });
  if (countedKeys > 0) std::iter_swap(counted.begin(), most);

  std::array<const Posting*, kMaxInputWords> next{};
  std::array<const Posting*, kMaxInputWords> end{};
  std::size_t countedPostings = 0;
  for (std::size_t k = 0; k < countedKeys; ++k) {
    const std::span<const Posting> list = index.postingsOf(counted[k].key);
    next[k] = list.data();
    end[k] = list.data() + list.size();
    countedPostings += list.size();
  }
  // The table is gone through a block of records at a time, every word's
  // postings in the block (postings come in record order). A table cleared
  // whole is cleared block by block, just before.
  //
  // Keeping the winner on the way costs a test for every posting; finding it
  // afterwards reads every score of the table once, in a loop the compiler
  // turns into wide steps, and lets the adding go faster. The second is
  // cheaper when several words' postings reach a good part of the table
  // (measured: from about a quarter); a single word's score needs no adding
  // up and is best tested on the way.
  const bool many = countedPostings >= kFewPostings;
  WinnerWay winnerWay = ways.winner;
  if (winnerWay == WinnerWay::cheaper) {
    const bool dense = countedPostings * 4 >= recordCount * kMaxVariants;
    winnerWay = many && dense && countedKeys > 1 ? WinnerWay::perBlock : WinnerWay::onTheWay;
  }
  Winner winner;

  // Longest variants first, when the phrase's words are in many variants:
  // the words with many postings have them sorted by length in the index,
  // the others are sorted here, when they are few. Going through the table
  // once for each word count touches only the scores of the variants of
  // that count, and when the best score is found among the longest
  // variants, the shorter ones are not gone through at all.
  std::array<const PostingsByLength*, kMaxInputWords> byLength{};
  thread_local std::array<PostingsByLength, kMaxInputWords> sortedHere;
  bool longestFirst = ways.longestFirst == LengthWay::always && countedKeys > 0;
  if (ways.longestFirst == LengthWay::cheaper && many) {
    std::size_t unsorted = 0;
    for (std::size_t k = 0; k < countedKeys; ++k) {
      if (index.byLengthOf(counted[k].key) == nullptr) unsorted += end[k] - next[k];
    }
    longestFirst = unsorted * 4 <= countedPostings;
  }
  if (longestFirst) {
    for (std::size_t k = 0; k < countedKeys; ++k) {
      byLength[k] = index.byLengthOf(counted[k].key);
      if (byLength[k] == nullptr) {
        sortedHere[k].assign(std::span<const Posting>(next[k], end[k]));
        byLength[k] = &sortedHere[k];
      }
    }
    const LongestFirst way{std::span<const Counted>(counted.data(), countedKeys),
                           std::span<const PostingsByLength* const>(byLength.data(), countedKeys),
                           clearing == MatchWay::clearTable,
                           std::span<PostingRun>(cleared.data(), clearedRuns),
                           base->recordCount,
                           ways.blockRecords > 0 ? ways.blockRecords : kBlockRecords};
    matcher->scoredFromWords = scoreLongestFirst(cells, way, &winner);
    return winningRecord(winner);
  }
  matcher->scoredFromWords = 0;
  for (const PostingRun& run : std::span<const PostingRun>(cleared.data(), clearedRuns)) {
    for (const Posting* p = run.first; p != run.end; ++p) cells[placeIn(*p)] = 0;
  }

  int blockRecords = ways.blockRecords;
  if (blockRecords <= 0) blockRecords = many ? kBlockRecords : std::max(base->recordCount, 1);

  std::array<PostingRun, kMaxInputWords> runs{};
  const std::span<const PostingRun> blockRuns(runs.data(), countedKeys);
  for (int blockStart = 0; blockStart < base->recordCount; blockStart += blockRecords) {
    const int blockEnd = std::min(blockStart + blockRecords, base->recordCount);
    const Place from = placeOf(blockStart, 0);
    const Place to = placeOf(blockEnd, 0);
    if (clearing == MatchWay::clearTable) std::fill(cells + from, cells + to, MatchCount{0});
    // The block's postings are those below the first place of the next block
    // (in the last block, of a record the table does not hold, if any).
    const Posting limit = postingOf(to, 0, 0);
    for (std::size_t k = 0; k < countedKeys; ++k) {
      const Posting* const blockLast = std::lower_bound(next[k], end[k], limit);
      runs[k] = {next[k], blockLast};
      next[k] = blockLast;
      if (winnerWay == WinnerWay::perBlock) {
        if (k == 0) {
          addScores<true>(cells, runs[k], counted[k].times);
        } else {
          addScores<false>(cells, runs[k], counted[k].times);
        }
      } else {
        if (k == 0) {
          addScoresKeepingWinner<true>(cells, runs[k], counted[k].times, &winner);
        } else {
          addScoresKeepingWinner<false>(cells, runs[k], counted[k].times, &winner);
        }
      }
    }
    if (winnerWay == WinnerWay::perBlock) pickFromBlock(cells, blockRuns, from, to, &winner);
  }
  return winningRecord(winner);
}

}  // namespace zorvan
