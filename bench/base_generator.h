// Synthetic knowledge bases for the benchmarks, written as the program writes
// its own files: Windows-1251, CR LF line ends, one "!" + answer#variant#...
// record per line, and a stop-word file of "!" + word lines.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zorvan::bench {

struct GeneratedBase {
  // Bytes of "Baza.bzk" and "Iskluchenie.txt" as they are on disk.
  std::string baseFile;
  std::string stopWordFile;
  // The vocabulary, most frequent first (Windows-1251, small letters).
  std::vector<std::string> vocabulary;
  int records = 0;
  std::size_t longestLine = 0;
};

// 10000 records of Russian-like words with a Zipf-like frequency (the word of
// rank r drawn with weight 1 / (r + 1)), 1 to 20 variants each, each line at
// most 399 bytes after its marker. The stop words are the 100 most frequent
// words, as a real stop list holds the most frequent function words.
GeneratedBase generateRealisticBase(std::uint64_t seed);

// The realistic base as a person has it who has not filled the stop list:
// a vocabulary of 5000 words, so that the most frequent ones are in many
// variants, and three stop words (the words of rank 20 to 22), so that a
// phrase of the base's 20 most frequent words counts whole.
GeneratedBase generateFrequentWordBase(std::uint64_t seed);

// 10000 records of 20 variants of 20 words each: short words from a
// vocabulary of 100 with the same Zipf-like frequency, so that the question
// part (at most 2999 bytes in memory) holds them all. The stop list is full
// (500 entries), none of them a word of the base.
GeneratedBase generateWorstCaseBase(std::uint64_t seed);

// The worst base for the second look: 10000 records of 20 variants of 20
// words, every word of the base distinct from every other (four million
// words of six letters, as many as a question part of at most 2999 bytes
// holds), so that every word is one to compare. The vocabulary holds the
// words of the first record alone; the stop list is empty.
GeneratedBase generateDistinctWordBase();

// The words of a phrase of words with two neighbouring letters swapped, so
// that the plain matching finds none of them and the second look finds each.
std::string mistypedPhrase(const std::vector<std::string>& words);

// Phrases of the given number of words drawn with the vocabulary's
// frequencies, some capitalised or ending in punctuation as typed.
std::vector<std::string> generatePhrases(const GeneratedBase& base, int words, int count,
                                         std::uint64_t seed);

// Writes the two files into folder (created if missing).
void writeBase(const GeneratedBase& base, const std::filesystem::path& folder);

}  // namespace zorvan::bench
