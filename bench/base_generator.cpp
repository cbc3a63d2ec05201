/*
 * Builds synthetic knowledge bases in memory, draws phrases to ask of them, and writes them to
 * disk. The seeded generators first invent a vocabulary, then turn it into a table of running
 * frequency weights, and draw record lines from that table; a shared last step joins lines and
 * stop words into the bytes of the two files. One random engine serves a whole generator, so
 * adding, removing or moving a single draw changes everything generated after it. The base of
 * distinct words uses no randomness and computes each word from a counter.
 */
#include "base_generator.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <unordered_set>

#include "text/cp1251.h"

namespace zorvan::bench {
namespace {

using namespace zorvan::literals;

constexpr int kRecords = 10000;
constexpr std::string_view kAnswer = "Ответ "_cp;
// Counted without the "!" that finish() puts before each line.
constexpr std::size_t kMaxLine = 399;

// Windows-1251 small letters.
constexpr char kVowels[] = "\xE0\xE5\xE8\xEE\xF3\xFB\xFD\xFE\xFF\xB8";  // а е и о у ы э ю я ё
constexpr char kConsonants[] =
    "\xE1\xE2\xE3\xE4\xE6\xE7\xEA\xEB\xEC\xED\xEF\xF0\xF1\xF2\xF4\xF5\xF6\xF7\xF8\xF9";  // б..щ

class Words {
 public:
  explicit Words(std::uint64_t seed) : random_(seed) {}

  // Needs n of at least 1. The standard leaves the distribution's algorithm to the library, so a
  // seed repeats its base only with the same standard library.
  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  bool chance(int percent) { return below(100) < percent; }

  std::string syllable() {
    std::string s;
    if (chance(85)) s += kConsonants[below(sizeof kConsonants - 1)];
    s += kVowels[below(sizeof kVowels - 1)];
    if (chance(30)) s += kConsonants[below(sizeof kConsonants - 1)];
    return s;
  }

  // count distinct words; the word of rank r has about minSyllables +
  // r-dependent syllables, so frequent words are short, as in speech.
  std::vector<std::string> vocabulary(int count, int minSyllables, int maxSyllables,
                                      std::size_t maxBytes) {
    std::vector<std::string> words;
    std::unordered_set<std::string> seen;
    // A repeated word is dropped and its rank tried again with fresh draws, so the loop ends only
    // if the limits allow count distinct words. With minSyllables 1, ranks below 30 get one
    // syllable, ranks from 300 on up to 1 + 1 + 2 = 4.
    while (static_cast<int>(words.size()) < count) {
      const int rank = static_cast<int>(words.size());
      int syllables = minSyllables;
      if (rank >= 30) syllables += below(2);
      if (rank >= 300) syllables += below(3);
      syllables = std::min(syllables, maxSyllables);
      std::string w;
      for (int i = 0; i < syllables; ++i) w += syllable();
      // Cut before the check for repeats, since two long words may become equal once shortened.
      // One byte is one letter here, so no letter is split.
      if (w.size() > maxBytes) w.resize(maxBytes);
      if (seen.insert(w).second) words.push_back(w);
    }
    return words;
  }

  // Stores running sums of the weights: three words give 1, 1.5 and 1.83. They must be set before
  // zipfRank(), for a vocabulary that is not empty.
  void useZipf(std::size_t vocabularySize) {
    cumulative_.clear();
    double total = 0;
    for (std::size_t r = 0; r < vocabularySize; ++r) {
      total += 1.0 / static_cast<double>(r + 1);
      cumulative_.push_back(total);
    }
  }

  int zipfRank() {
    const double x = std::uniform_real_distribution<double>(0, cumulative_.back())(random_);
    // The first sum above x names the rank: with sums 1, 1.5 and 1.83, x = 1.2 gives rank 1. The
    // clamp keeps the index valid should rounding make x equal to the total.
    const auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), x);
    return static_cast<int>(std::min<std::ptrdiff_t>(
        it - cumulative_.begin(), static_cast<std::ptrdiff_t>(cumulative_.size()) - 1));
  }

 private:
  std::mt19937_64 random_;
  std::vector<double> cumulative_;
};

std::string capitalised(std::string word) {
  if (word.empty()) return word;
  const auto first = static_cast<unsigned char>(word[0]);
  // Capitals lie 0x20 below the small letters, 0xE1 becoming 0xC1; only ё lies outside that block
  // and needs its own line.
  if (first >= 0xE0) word[0] = static_cast<char>(first - 0x20);
  if (first == 0xB8) word[0] = static_cast<char>(0xA8);
  return word;
}

// Words of the vocabulary as a person types them: the first word sometimes
// capitalised, the last sometimes followed by "?" or "!", a comma now and then.
std::string typedPhrase(Words* random, const std::vector<std::string>& vocabulary, int words) {
  std::string out;
  for (int w = 0; w < words; ++w) {
    if (w > 0) out += random->chance(4) ? ", " : " ";
    const std::string& word = vocabulary[random->zipfRank()];
    out += (w == 0 && random->chance(40)) ? capitalised(word) : word;
  }
  // The two draws are independent, so a phrase can also end in "?!".
  if (random->chance(30)) out += "?";
  if (random->chance(5)) out += "!";
  return out;
}

void finish(GeneratedBase* base, const std::vector<std::string>& lines,
            const std::vector<std::string>& stopWords) {
  for (const std::string& line : lines) {
    // The separator goes before every record but the first, so the base file has no line end after
    // its last record, while each stop word below ends with one.
    if (!base->baseFile.empty()) base->baseFile += "\r\n";
    base->baseFile += "!" + line;
    base->longestLine = std::max(base->longestLine, line.size());
  }
  for (const std::string& word : stopWords) base->stopWordFile += "!" + word + "\r\n";
  base->records = static_cast<int>(lines.size());
}

}  // namespace

namespace {

GeneratedBase realisticBase(std::uint64_t seed, int vocabularySize, int firstStopWord,
                            int stopWordCount) {
  Words random(seed);
  GeneratedBase base;
  base.vocabulary = random.vocabulary(vocabularySize, 1, 5, 19);
  random.useZipf(base.vocabulary.size());

  std::vector<std::string> lines;
  for (int i = 0; i < kRecords; ++i) {
    std::string line = typedPhrase(&random, base.vocabulary, 1 + random.below(8));
    // Leaves room for the fallback variant below: 150 + 1 + 19 bytes is well under kMaxLine.
    if (line.size() > 150) line.resize(150);
    const int variants = 1 + random.below(20);
    for (int v = 0; v < variants; ++v) {
      std::string variant = typedPhrase(&random, base.vocabulary, 1 + random.below(6));
      // Every record keeps at least one variant, of one word if need be.
      if (v == 0 && line.size() + 1 + variant.size() > kMaxLine) {
        variant = base.vocabulary[random.zipfRank()];
      }
      // The first variant that does not fit ends the record, so it may hold fewer than were drawn.
      if (line.size() + 1 + variant.size() > kMaxLine) break;
      line += "#" + variant;
    }
    lines.push_back(line);
  }
  // firstStopWord + stopWordCount must not exceed the vocabulary's size.
  const std::vector<std::string> stopWords(base.vocabulary.begin() + firstStopWord,
                                           base.vocabulary.begin() + firstStopWord + stopWordCount);
  finish(&base, lines, stopWords);
  return base;
}

}  // namespace

GeneratedBase generateRealisticBase(std::uint64_t seed) {
  return realisticBase(seed, 30000, 0, 100);
}

GeneratedBase generateFrequentWordBase(std::uint64_t seed) {
  return realisticBase(seed, 5000, 20, 3);
}

GeneratedBase generateWorstCaseBase(std::uint64_t seed) {
  Words random(seed);
  GeneratedBase base;
  base.vocabulary = random.vocabulary(100, 1, 2, 4);
  random.useZipf(base.vocabulary.size());

  std::vector<std::string> lines;
  for (int i = 0; i < kRecords; ++i) {
    std::string line = std::string(kAnswer) + std::to_string(i);
    // No length check is needed: words of at most 4 bytes make a variant of at most 80 + 19 bytes,
    // and twenty with their "#" at most 2000.
    for (int v = 0; v < 20; ++v) {
      line += "#";
      for (int w = 0; w < 20; ++w) {
        if (w > 0) line += " ";
        line += base.vocabulary[random.zipfRank()];
      }
    }
    lines.push_back(line);
  }
  // A full stop list of longer words: none of them stops a word of the base.
  std::vector<std::string> stopWords;
  // Starting from the vocabulary keeps the stop words apart from the base's words as well as from
  // each other.
  std::unordered_set<std::string> seen(base.vocabulary.begin(), base.vocabulary.end());
  while (stopWords.size() < 500) {
    std::string word = random.syllable() + random.syllable() + random.syllable();
    if (seen.insert(word).second) stopWords.push_back(word);
  }
  finish(&base, lines, stopWords);
  return base;
}

GeneratedBase generateDistinctWordBase() {
  GeneratedBase base;
  // A word is consonant, vowel, consonant, vowel, consonant, vowel: 8 million
  // such words, of which every other one is taken, in an order that looks
  // random (the multiplier shares no factor with 8 million).
  constexpr std::uint64_t kConsonantCount = sizeof kConsonants - 1;
  constexpr std::uint64_t kVowelCount = sizeof kVowels - 1;
  constexpr std::uint64_t kSyllables = kConsonantCount * kVowelCount;
  constexpr std::uint64_t kWords = kSyllables * kSyllables * kSyllables;
  const auto wordOf = [&](std::uint64_t n) {
    // Values of n below kWords give different codes, and the product stays far below the 64-bit
    // limit.
    std::uint64_t code = (n * 2654435761u) % kWords;
    std::string word;
    // Reads the code as digits of alternating base 20 and 10, so different codes spell different
    // words. For n = 2 the code is 4871522: consonant 2, vowel 6, consonant 17, vowel 7, consonant
    // 1, vowel 6, counted from 0.
    for (int s = 0; s < 3; ++s) {
      word += kConsonants[code % kConsonantCount];
      code /= kConsonantCount;
      word += kVowels[code % kVowelCount];
      code /= kVowelCount;
    }
    return word;
  };
  std::vector<std::string> lines;
  std::uint64_t next = 0;
  for (int i = 0; i < kRecords; ++i) {
    std::string line = std::string(kAnswer) + std::to_string(i);
    for (int v = 0; v < 20; ++v) {
      line += "#";
      for (int w = 0; w < 20; ++w) {
        // The counter runs on across records; its last value gives n = 7999998, still below
        // kWords, so no word comes twice.
        const std::string word = wordOf(2 * next++);
        if (w > 0) line += " ";
        line += word;
        if (i == 0) base.vocabulary.push_back(word);
      }
    }
    lines.push_back(line);
  }
  finish(&base, lines, {});
  return base;
}

std::string mistypedPhrase(const std::vector<std::string>& words) {
  std::string phrase;
  for (std::string word : words) {
    // In words from generateDistinctWordBase() this swaps a vowel with a consonant, which breaks
    // their alternation, so the result is never a word of that base. Words under three letters
    // stay as they are.
    if (word.size() >= 3) std::swap(word[1], word[2]);
    phrase.append(phrase.empty() ? "" : " ").append(word);
  }
  return phrase;
}

std::vector<std::string> generatePhrases(const GeneratedBase& base, int words, int count,
                                         std::uint64_t seed) {
  Words random(seed);
  // Rebuilds the weights from the vocabulary's order alone, so it must be most frequent first and
  // not empty.
  random.useZipf(base.vocabulary.size());
  std::vector<std::string> phrases;
  for (int i = 0; i < count; ++i) phrases.push_back(typedPhrase(&random, base.vocabulary, words));
  return phrases;
}

void writeBase(const GeneratedBase& base, const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  // Binary mode keeps the CR LF pairs and Windows-1251 bytes untranslated. Each temporary stream
  // closes at the end of its statement, before the caller goes on to read the folder.
  std::ofstream(folder / "Baza.bzk", std::ios::binary | std::ios::trunc) << base.baseFile;
  std::ofstream(folder / "Iskluchenie.txt", std::ios::binary | std::ios::trunc)
      << base.stopWordFile;
}

}  // namespace zorvan::bench
