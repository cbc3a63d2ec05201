// ChatState: the one record of all the dialogue's state. Every operation of
// the dialogue reads and writes its fields; none keeps state of its own.
//
// The tables have fixed capacities (the constants below). They are limits,
// not allocations: storage grows with what is held and never past a limit.
// All text is Windows-1251.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/near_miss_index.h"
#include "base/word_index.h"

namespace zorvan {

inline constexpr int kMaxRecords = 10000;
// A variant's score: at most 20 words, each matched by at most 20 input words.
using MatchCount = std::uint16_t;
inline constexpr int kMaxVariants = 20;
inline constexpr int kMaxVariantWords = 20;
inline constexpr int kMaxInputWords = 20;
inline constexpr std::size_t kMaxWordBytes = 19;
inline constexpr int kMaxStopWords = 500;
inline constexpr std::size_t kMaxPhraseBytes = 2999;
inline constexpr std::size_t kMaxRecordTextBytes = 9999;
inline constexpr std::size_t kMaxQuestionBytes = 2999;

// Line buffers of the marker-line reader: a stop word is at most 19 bytes.
inline constexpr std::size_t kStopWordLineBuffer = 20;

// Names of the data files, each appended to programFolder.
inline constexpr const char* kBaseFileName = "/Baza.bzk";
inline constexpr const char* kStopWordFileName = "/Iskluchenie.txt";
inline constexpr const char* kLogFileName = "/Log.txt";
inline constexpr const char* kHistoryFileName = "/Log_Istoriya.txt";
inline constexpr const char* kParamFileName = "/par.ini";
// The program's own settings, apart from the files above.
inline constexpr const char* kSettingsFileName = "/Nastroyki.ini";

// How the bot answered the latest ordinary phrase, for «Почему такой ответ?».
enum class ReplyKind {
  // No phrase answered yet in this run.
  none,
  // From the record the words of the phrase matched.
  matched,
  // From a record found by the second look (words like the phrase's).
  similar,
  // «Не понял...».
  notUnderstood,
};

struct ChatState {
  // Texts of the three controls: the input box, the conversation pane and the
  // status line, and the conversation already moved out of the pane.
  std::string inputText;
  std::string displayText;
  std::string statusText;
  std::string logBuffer;
  // How much the pane holds since it was last cleared, in turns.
  double turnWeight = 0.0;

  // Dialogue flags (0 or 1) and markers.
  int awaitingAnswer = 0;
  std::string lastPhrase;
  int commandInserted = 0;
  int learningMode = 0;
  int learningCursor = -1;
  int taughtSinceStart = 0;
  int baseReordered = 1;
  int lastTeachingForgotten = 0;
  int forgetLastRecord = 0;
  // The record text that the latest teaching appended to "Baza.bzk", so that
  // forgetting takes out that record and never one another copy of the
  // program appended after it; empty when that teaching could not append it.
  std::string lastAppendedRecord;

  // Knowledge base, one entry per record held (at most kMaxRecords).
  // answers[i] holds the whole record text until record i is parsed, then its
  // answer part; questions[i] its question part, variants joined by "#".
  std::vector<std::string> answers;
  std::vector<std::string> questions;
  int recordCount = 0;
  int initialRecordCount = 0;
  int parseFrom = 0;
  // Parse cursors: the record, its question part and the variant being split.
  int currentRecord = 0;
  std::string currentQuestions;
  int currentVariant = 0;
  std::string variantBuffer;
  // Per record: the number of variants; per variant: the number of words
  // that take part in matching, and those words, normalised:
  // variantWords[i][v][w] reads word w of variant v of record i. Each
  // distinct word is held once, and variantWords also indexes, for every
  // word, the variants that hold it.
  std::vector<int> variantCounts;
  std::vector<std::array<int, kMaxVariants>> variantWordCounts;
  WordIndex variantWords;

  // Stop words, as read (not normalised).
  std::vector<std::string> stopWords;
  int stopWordCount = 0;

  // Matching: the words of the phrase being answered, the score of every
  // variant in the latest reply, and the records sharing the best question.
  std::vector<std::string> inputWords;
  int inputWordCount = 0;
  std::vector<std::array<MatchCount, kMaxVariants>> matchCounts;
  // Keys (in variantWords) of the words that scored in the latest reply:
  // every other variant's entry in matchCounts is 0, so the next reply has
  // only these variants' entries to clear.
  std::vector<WordId> scoredKeys;
  // When above 1, the latest reply scored only the variants of at least this
  // many words (those of fewer could not reach its best score); the others'
  // entries are 0.
  int scoredFromWords = 0;
  std::vector<int> candidates;
  // The latest reply to an ordinary phrase: how it was found, and the
  // records matching chose and whose answer was given (the same or another
  // of its question's records; -1 when gone). The phrase's words are still
  // inputWords: only that reply's turn splits a phrase into them.
  ReplyKind lastReplyKind = ReplyKind::none;
  int lastReplyBest = -1;
  int lastReplyGiven = -1;

  // The second look at a phrase nothing matched (1: on): words like the
  // phrase's words count too (see reply/near_miss.h). The index of what the
  // variants' words are like, and the second look's scores, by place, with
  // the places it wrote, all 0 again after each look.
  int understandSimilar = 0;
  NearMissIndex nearMissIndex;
  std::vector<MatchCount> nearMissCounts;
  std::vector<Place> nearMissPlaces;

  // Folder of the program, "/" separators, no trailing "/", as the system
  // names it: the bytes of the name on POSIX systems, UTF-8 on Windows. It is
  // not conversation text; it becomes Windows-1251 only where the bot says it.
  std::string programFolder;
};

// programFolder + fileName, where fileName is one of the k...FileName names.
inline std::string dataFilePath(const ChatState& state, const char* fileName) {
  return state.programFolder + fileName;
}

}  // namespace zorvan
