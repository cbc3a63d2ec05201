#include "base/knowledge_base.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "base/normalise.h"
#include "text/file_lock.h"
#include "text/marked_lines.h"
#include "text/text_file.h"

namespace zorvan {

static_assert(kMaxVariants <= kPlaceVariants, "a word's place has room for every variant");

namespace {

// Whether normalising leaves each byte as it is, worked out from
// normaliseWord itself. It works byte by byte, so a word made only of such
// bytes needs no normalising: most words of a base, which are then stored
// straight from the record text.
const std::array<bool, 256>& keptByNormalising() {
  static const std::array<bool, 256> kept = [] {
    std::array<bool, 256> table{};
    for (int byte = 0; byte < 256; ++byte) {
      std::string word(1, static_cast<char>(byte));
      normaliseWord(&word);
      table[byte] = word.size() == 1 && word[0] == static_cast<char>(byte);
    }
    return table;
  }();
  return kept;
}

}  // namespace

void loadKnowledgeBase(ChatState* state) {
  std::vector<std::string> lines;
  readMarkedLines(dataFilePath(*state, kBaseFileName), kWholeLines, &lines);
  // Lines past the capacity stay in the file; only memory has no room.
  if (lines.size() > static_cast<std::size_t>(kMaxRecords)) lines.resize(kMaxRecords);
  state->currentRecord = static_cast<int>(lines.size());
  state->recordCount = state->currentRecord;
  state->currentRecord = 0;
  state->answers = std::move(lines);
  parseRecords(state);
}

void parseRecords(ChatState* state) {
  ChatState& s = *state;
  s.answers.resize(s.recordCount);
  s.questions.resize(s.recordCount);
  s.variantCounts.resize(s.recordCount);
  s.variantWordCounts.resize(s.recordCount);
  // Records from parseFrom on are parsed afresh: drop their old words, and
  // their scores, which the word index no longer leads to.
  s.variantWords.dropRecordsFrom(s.parseFrom);
  if (s.matchCounts.size() > static_cast<std::size_t>(s.parseFrom)) {
    s.matchCounts.resize(s.parseFrom);
  }
  for (s.currentRecord = s.parseFrom; s.currentRecord < s.recordCount; ++s.currentRecord) {
    std::string& text = s.answers[s.currentRecord];
    if (text.size() > kMaxRecordTextBytes) text.resize(kMaxRecordTextBytes);
    const std::size_t answerStart = std::min(text.find_first_not_of('#'), text.size());
    const std::size_t answerEnd = std::min(text.find('#', answerStart), text.size());
    s.currentQuestions =
        answerEnd < text.size() ? text.substr(answerEnd + 1, kMaxQuestionBytes) : std::string();
    text = text.substr(answerStart, answerEnd - answerStart);
    splitVariants(state);
    s.questions[s.currentRecord] = s.currentQuestions;
  }
  s.variantWords.updatePlaces();
}

void splitVariants(ChatState* state) {
  ChatState& s = *state;
  s.currentVariant = 0;
  s.variantWords.startRecord(s.currentRecord);
  const std::string& questions = s.currentQuestions;
  std::size_t i = 0;
  while (s.currentVariant < kMaxVariants) {
    i = questions.find_first_not_of('#', i);
    if (i == std::string::npos) break;
    const std::size_t end = std::min(questions.find('#', i), questions.size());
    s.variantBuffer.assign(questions, i, end - i);
    splitWords(state);
    ++s.currentVariant;
    i = end;
  }
  s.variantCounts[s.currentRecord] = s.currentVariant;
}

void splitWords(ChatState* state) {
  ChatState& s = *state;
  s.variantWords.startVariant();
  const std::string& text = s.variantBuffer;
  // Every blank ends a word, so doubled, leading and trailing blanks give
  // empty words; words past the 20th take no part in matching.
  const std::array<bool, 256>& kept = keptByNormalising();
  int count = 0;
  std::size_t start = 0;
  for (;;) {
    const std::size_t blank = text.find(' ', start);
    const std::size_t end = blank == std::string::npos ? text.size() : blank;
    if (count < kMaxVariantWords) {
      const std::string_view word =
          std::string_view(text).substr(start, std::min(end - start, kMaxWordBytes));
      const bool normal = std::all_of(word.begin(), word.end(), [&kept](char c) {
        return kept[static_cast<unsigned char>(c)];
      });
      s.variantWords.addWord(normal ? word : slotWord(word));
      ++count;
    }
    if (blank == std::string::npos) break;
    start = blank + 1;
  }
  s.variantWordCounts[s.currentRecord][s.currentVariant] = count;
}

bool appendRecordLine(const ChatState& state, std::string_view recordText) {
  const std::string path = dataFilePath(state, kBaseFileName);
  // Another copy of the program reordering the base must not read it before
  // this record is in and then rename its rewrite over it.
  const FileLock lock = lockDataFile(path);
  if (!lock.held()) return false;
  std::string line = "\n!";
  line.append(recordText);
  // A line feed inside the record would make it two records at the next start.
  std::replace(line.begin() + 2, line.end(), '\n', ' ');
  return appendTextFile(path, line);
}

}  // namespace zorvan
