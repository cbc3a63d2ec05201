// The indexed matcher against the reference matcher (the plain loops over
// every word of every variant) on many random bases and phrases: the same
// record and the same score for every variant, also after records are taught
// during the run and after the base is loaded again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "base/knowledge_base.h"
#include "base/lookalike.h"
#include "base/reorder.h"
#include "base/russian_stem.h"
#include "base/stop_words.h"
#include "reply/answer.h"
#include "reply/matcher.h"
#include "reply/reference_matcher.h"
#include "reply/sure_match.h"
#include "reply/tokenize.h"
#include "testing/program_folder_fixture.h"

namespace zorvan {
namespace {

using testing::cp;
using testing::utf8;

// Words chosen to collide in every way matching cares about: Latin case,
// Cyrillic case (lowered on both sides), cut punctuation, words cut to 19
// bytes that differ only after the cut, empty words, tabs inside words, and
// Cyrillic letters that are never folded (Ї and ї).
const std::vector<std::string>& vocabulary() {
  static const std::vector<std::string> words = [] {
    const char* utf8Words[] = {
        "да",
        "Да",
        "ДА",
        "да,",
        "нет",
        "у",
        "привет",
        "Привет",
        "как",
        "дела?",
        "дела",
        "ok",
        "OK",
        "Ok",
        "x",
        "X",
        "X.",
        "y",
        "?",
        "...",
        "!да",
        "т.е.",
        "Ёлка",
        "ёлка",
        "ї",
        "Ї",
        "что-то",
        "a\tb",
        "x,y",
        "ну;",
        "12.5",
        "12",
        "Hello",
        "hello",
        "сегодня",
        "абвгдеёжзийклмнопрсту",  // 21 letters: cut to 19 bytes
        "абвгдеёжзийклмнопрсХЫ",  // differs from the one above only after the cut
        "ABCDEFGHIJKLMNOPQRSTU",
        "abcdefghijklmnopqrsXY",
        // Near misses of each other, for the second look: word forms,
        // smileys, typos, "ё" for "е".
        "жираф",
        "жирафа",
        "жирафу)",
        "Жирафом",
        "жирфа",
        "привет)",
        "превет",
        "приветт",
        "ёжик",
        "ежики",
        ":)",
        ")))",
    };
    std::vector<std::string> out;
    for (const char* w : utf8Words) out.push_back(cp(w));
    return out;
  }();
  return words;
}

// Stop-word lines: an empty one, Latin and Cyrillic case, one with a
// capital (never stops anything), a cut word, a word no variant holds.
const std::vector<std::string>& stopCandidates() {
  static const std::vector<std::string> words = [] {
    const char* utf8Words[] = {"",  "да", "Да", "OK", "у",  "x",
                               "ї", "?",  "ok", "ну", "12", "абвгдеёжзийклмнопрс"};
    std::vector<std::string> out;
    for (const char* w : utf8Words) out.push_back(cp(w));
    return out;
  }();
  return words;
}

class MatcherDifferentialTest : public testing::ProgramFolderTest {
 protected:
  std::mt19937 random;

  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }
  bool chance(int percent) { return below(100) < percent; }

  // Drawn evenly, or, on a base of frequent words, the first words of the
  // vocabulary far more often than the last (about 1 / (rank + 1)).
  bool frequentWords = false;
  std::string word() {
    const auto& words = vocabulary();
    const int count = static_cast<int>(words.size());
    return words[frequentWords ? below(1 + below(count)) : below(count)];
  }

  // Words joined by blanks, sometimes doubled, sometimes at either end.
  std::string words(int count) {
    std::string out;
    if (chance(10)) out += " ";
    for (int w = 0; w < count; ++w) {
      if (w > 0) out += chance(10) ? "  " : " ";
      out += word();
    }
    if (chance(10)) out += " ";
    return out;
  }

  // A variant: mostly short so that complete matches are common, sometimes
  // past the 20 words that take part.
  std::string variant() { return words(chance(10) ? 15 + below(10) : 1 + below(4)); }

  std::string recordText() {
    std::string text = chance(5) ? std::string() : cp("Ответ") + std::to_string(below(1000));
    const int variants = chance(10) ? 18 + below(6) : below(5);
    for (int v = 0; v < variants; ++v) {
      text += "#";
      if (chance(5)) text += "#";  // an empty variant, skipped
      text += variant();
    }
    return text;
  }

  std::string baseFile(int records) {
    std::string file;
    std::vector<std::string> lines;
    for (int i = 0; i < records; ++i) {
      // Copies of earlier records make ties between records.
      lines.push_back(!lines.empty() && chance(15) ? lines[below(static_cast<int>(lines.size()))]
                                                   : recordText());
      file += (chance(50) ? "\r\n!" : "!") + lines.back() + (chance(50) ? "\r\n" : "");
    }
    return file;
  }

  std::string stopFile() {
    std::string file;
    const auto& words = stopCandidates();
    for (const std::string& w : words) {
      if (chance(30)) file += "!" + w + "\r\n";
    }
    return file;
  }

  // Starts the program on a random base of up to 60 records (now and then
  // none or a few), with a random stop-word list or none.
  void startOnRandomBase() {
    writeFile("Baza.bzk", baseFile(below(4) == 0 ? below(3) : 1 + below(60)));
    std::filesystem::remove(folder / "Iskluchenie.txt");
    if (chance(80)) writeFile("Iskluchenie.txt", stopFile());
    start();
  }

  // A phrase: random words, or the words of a stored variant (a complete
  // match), perhaps with words added or repeated.
  std::string phrase() {
    if (state.recordCount > 0 && chance(50)) {
      const int i = below(state.recordCount);
      std::string p = state.questions[i].substr(0, state.questions[i].find('#'));
      if (chance(30)) p += " " + word();
      if (chance(20)) p = word() + " " + p;
      if (chance(10)) p += " " + p;
      return p;
    }
    return words(chance(5) ? 0 : 1 + below(chance(10) ? 25 : 6));
  }

  // Both matchers on the phrase in inputText: the reference on a copy of the
  // state, so that the indexed one runs turn after turn on its own results.
  void expectSameAsReference(const std::string& trace) {
    SCOPED_TRACE(trace);
    tokenizeInput(state, &state);
    ChatState reference = state;
    const std::optional<int> expected = findBestRecordReference(reference, &reference);
    // Any way, in any order after another: each leaves the next the scores
    // it must clear. Blocks of a few records put many block edges inside
    // small bases.
    MatchWays ways;
    ways.clearing = static_cast<MatchWay>(below(3));
    ways.winner = static_cast<WinnerWay>(below(3));
    const int blockSizes[] = {0, 1, 2 + below(30), 512};
    ways.blockRecords = blockSizes[below(4)];
    ways.longestFirst = static_cast<LengthWay>(below(3));
    const std::optional<int> got = findBestRecord(&state, &state, ways);
    ASSERT_EQ(got, expected) << "phrase: " << utf8(state.inputText)
                             << ", clearing: " << static_cast<int>(ways.clearing)
                             << ", winner: " << static_cast<int>(ways.winner)
                             << ", block: " << ways.blockRecords
                             << ", longest first: " << static_cast<int>(ways.longestFirst);
    // Every score is as the reference's, but that a reply which took the
    // longest variants first leaves 0 for the shorter ones it did not
    // need, which score below the best.
    int best = 0;
    for (int i = 0; i < state.recordCount; ++i) {
      for (int v = 0; v < state.variantCounts[i]; ++v) {
        best = std::max<int>(best, reference.matchCounts[i][v]);
      }
    }
    for (int i = 0; i < state.recordCount; ++i) {
      for (int v = 0; v < state.variantCounts[i]; ++v) {
        const auto words = static_cast<int>(state.variantWords[i][v].size());
        const int expectedScore = words < state.scoredFromWords ? 0 : reference.matchCounts[i][v];
        ASSERT_EQ(state.matchCounts[i][v], expectedScore)
            << "record " << i << " variant " << v << ", phrase: " << utf8(state.inputText);
        if (words < state.scoredFromWords) {
          ASSERT_LT(reference.matchCounts[i][v], best);
        }
      }
    }
  }

  // The words held for each record, read again from its question part by
  // the plain rule: "#" separates variants (empty ones skipped, 20 at most),
  // every blank ends a word (20 at most), each word cut to 19 bytes and
  // normalised. Latin case is kept.
  void expectWordsAsInQuestions() {
    ASSERT_EQ(state.variantWords.size(), static_cast<std::size_t>(state.recordCount));
    for (int i = 0; i < state.recordCount; ++i) {
      SCOPED_TRACE("record " + std::to_string(i) + ": " + utf8(state.questions[i]));
      std::vector<std::vector<std::string>> expected;
      std::string rest = state.questions[i];
      std::size_t start = 0;
      while (expected.size() < static_cast<std::size_t>(kMaxVariants) && start <= rest.size()) {
        std::size_t end = rest.find('#', start);
        if (end == std::string::npos) end = rest.size();
        if (end > start) {
          std::vector<std::string> variantWords;
          const std::string text = rest.substr(start, end - start);
          std::size_t w = 0;
          for (;;) {
            const std::size_t blank = text.find(' ', w);
            std::string one =
                text.substr(w, blank == std::string::npos ? std::string::npos : blank - w);
            if (variantWords.size() < static_cast<std::size_t>(kMaxVariantWords)) {
              variantWords.push_back(slotWordForTest(one));
            }
            if (blank == std::string::npos) break;
            w = blank + 1;
          }
          expected.push_back(variantWords);
        }
        start = end + 1;
      }
      ASSERT_EQ(state.variantCounts[i], static_cast<int>(expected.size()));
      ASSERT_EQ(state.variantWords[i].size(), expected.size());
      for (std::size_t v = 0; v < expected.size(); ++v) {
        ASSERT_EQ(state.variantWordCounts[i][v], static_cast<int>(expected[v].size()));
        ASSERT_EQ(state.variantWords[i][v].size(), expected[v].size());
        for (std::size_t w = 0; w < expected[v].size(); ++w) {
          EXPECT_EQ(state.variantWords[i][v][w], expected[v][w]);
        }
      }
    }
  }

  static std::string slotWordForTest(std::string word) {
    if (word.size() > kMaxWordBytes) word.resize(kMaxWordBytes);
    const std::size_t cut = word.find_first_of(",.!?");
    if (cut != std::string::npos) word.resize(cut);
    for (char& c : word) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte >= 0xC0 && byte <= 0xDF) c = static_cast<char>(byte + 0x20);
      if (byte == 0xA8) c = static_cast<char>(0xB8);
    }
    return word;
  }

  // A stored variant with its words changed as people mistype them: an
  // ending added, a smiley after, a letter dropped, changed or swapped with
  // the next.
  std::string mutatedPhrase() {
    if (state.recordCount == 0) return phrase();
    const int i = below(state.recordCount);
    const std::string variant = state.questions[i].substr(0, state.questions[i].find('#'));
    std::string out;
    std::size_t start = 0;
    while (start <= variant.size()) {
      std::size_t end = variant.find(' ', start);
      if (end == std::string::npos) end = variant.size();
      std::string w = variant.substr(start, end - start);
      const int how = below(6);
      const std::size_t at =
          w.empty() ? 0 : static_cast<std::size_t>(below(static_cast<int>(w.size())));
      if (how == 0) w += cp("у");
      if (how == 1) w += ")";
      if (how == 2 && !w.empty()) w.erase(at, 1);
      if (how == 3 && !w.empty()) w[at] = cp("о")[0];
      if (how == 4 && at + 1 < w.size()) std::swap(w[at], w[at + 1]);
      out += (out.empty() ? "" : " ") + w;
      start = end + 1;
    }
    return out;
  }

  // A teaching as the dialogue makes one: the record appended to "Baza.bzk"
  // as a line of its own and parsed into memory after the others.
  void teach(const std::string& question, const std::string& answer) {
    std::string record = answer + "#" + question;
    std::replace(record.begin(), record.end(), '\n', ' ');
    writeFile("Baza.bzk", (fileExists("Baza.bzk") ? readFile("Baza.bzk") : "") + "\r\n!" + record);
    const int from = state.recordCount;
    state.recordCount += 1;
    state.answers.resize(state.recordCount);
    state.answers[from] = record;
    parseRecords(&state, from);
    dropScoresFrom(&state, from);
  }
};

// The second look by the plain loops: every variant word against every
// phrase word (stop words and words of smileys alone left out) by the plain
// rule of likeness; at least half of a variant's words, then the matcher's
// order.
std::optional<int> nearMissReference(const ChatState& s) {
  std::vector<std::string> forms;
  for (int j = 0; j < s.inputWordCount; ++j) {
    const std::string form = lookalikeForm(s.inputWords[j]);
    if (isStopWord(s, s.inputWords[j]) || form.empty() || isStopWord(s, form)) continue;
    forms.push_back(form);
  }
  int top = 0;
  bool topComplete = false;
  int winner = -1;
  for (int i = 0; i < s.recordCount; ++i) {
    for (int v = 0; v < s.variantCounts[i]; ++v) {
      const int words = s.variantWordCounts[i][v];
      int score = 0;
      for (int w = 0; w < words; ++w) {
        const std::string stored = lookalikeForm(s.variantWords[i][v][w]);
        if (stored.empty()) continue;
        for (const std::string& form : forms) {
          if (stored == form || russianStem(stored) == russianStem(form) ||
              withinOneTypo(stored, form))
            ++score;
        }
      }
      if (score == 0 || score * 2 < words) continue;
      const bool complete = score == words;
      if (score > top || (score == top && complete && !topComplete)) {
        top = score;
        topComplete = complete;
        winner = i;
      }
    }
  }
  if (winner < 0) return std::nullopt;
  return winner;
}

// With the switch off, and on every phrase the plain matching answers,
// the reply's record is the reference matcher's; on the others, the second
// look's is the plain second look's. Matching goes on turn after turn on the
// same state, so the second look must leave the matcher what it needs.
TEST_F(MatcherDifferentialTest, TheSecondLookChangesNoReplyThePlainMatchingGives) {
  int secondLooks = 0;
  int understood = 0;
  for (unsigned seed = 1; seed <= 80; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    random.seed(seed);
    startOnRandomBase();
    for (int step = 0; step < 60; ++step) {
      SCOPED_TRACE("step " + std::to_string(step));
      state.understandSimilar = chance(70) ? 1 : 0;
      if (chance(10)) teach(phrase(), cp("Выучено") + std::to_string(step));
      state.inputText = chance(40) ? mutatedPhrase() : phrase();
      if (chance(20)) {
        expectSameAsReference("the plain matcher in between");
        continue;
      }
      tokenizeInput(state, &state);
      ChatState reference = state;
      std::optional<int> expected = findBestRecordReference(reference, &reference);
      if (!expected && state.understandSimilar == 1) {
        ++secondLooks;
        expected = nearMissReference(reference);
        if (expected) ++understood;
      }
      ASSERT_EQ(findAnsweringRecord(&state, &state), expected)
          << "phrase: " << utf8(state.inputText) << ", switch " << state.understandSimilar;
    }
  }
  // The random phrases reach the second look, and it answers some of them.
  EXPECT_GT(secondLooks, 200);
  EXPECT_GT(understood, 50);
}

TEST_F(MatcherDifferentialTest, SameResultsAsTheReferenceOnRandomBases) {
  for (unsigned seed = 1; seed <= 150; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    random.seed(seed);
    startOnRandomBase();
    expectWordsAsInQuestions();
    for (int step = 0; step < 60; ++step) {
      SCOPED_TRACE("step " + std::to_string(step));
      const int action = below(100);
      if (action < 12) {
        // Taught during the run: found at once, in the index too.
        const std::string question = phrase();
        teach(question, cp("Выучено") + std::to_string(step));
        state.inputText = question;
        expectSameAsReference("taught");
      } else if (action < 15) {
        // The reference scoring on the live state in between: the indexed
        // matcher must still clear every score it left.
        state.inputText = phrase();
        tokenizeInput(state, &state);
        findBestRecordReference(state, &state);
      } else if (action < 17) {
        // The whole base parsed again from the file, taught records included,
        // sometimes in a new order, so that records change places.
        if (chance(50)) reorderKnowledgeBase(&state, state);
        loadKnowledgeBase(&state, state);
        dropScoresFrom(&state, 0);
        expectWordsAsInQuestions();
      } else {
        state.inputText = phrase();
        expectSameAsReference("phrase");
      }
      if (HasFatalFailure()) return;
    }
    expectWordsAsInQuestions();
    if (HasFatalFailure()) return;
  }
}

// A base where a few words are in most variants, and phrases made of its
// most frequent words: every variant scores, many of them alike, and the
// scores of one reply are in most of the table the next one must clear.
TEST_F(MatcherDifferentialTest, SameResultsOnPhrasesOfTheMostFrequentWords) {
  frequentWords = true;
  for (unsigned seed = 1; seed <= 4; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    random.seed(seed);
    writeFile("Baza.bzk", baseFile(1500));
    writeFile("Iskluchenie.txt", chance(50) ? cp("!у\r\n!ну\r\n!x") : std::string());
    start();
    for (int step = 0; step < 40; ++step) {
      // The n most frequent words, sometimes one said twice or typed otherwise.
      const int n = 1 + below(20);
      std::string phrase;
      for (int w = 0; w < n; ++w) phrase += (w > 0 ? " " : "") + vocabulary()[w];
      if (chance(20)) phrase += " " + vocabulary()[below(n)];
      if (chance(10)) {
        teach(phrase, cp("Выучено") + std::to_string(step));
      }
      if (chance(15)) {
        // The reference on the live state scores every variant, also those
        // a reply that took the longest first left at 0.
        state.inputText = vocabulary()[below(3)];
        tokenizeInput(state, &state);
        findBestRecordReference(state, &state);
      }
      state.inputText = phrase;
      expectSameAsReference("the " + std::to_string(n) + " most frequent words");
      if (HasFatalFailure()) return;
    }
  }
}

// The reference itself on cases whose answers are known, so that agreeing
// with it means something: the worked example, complete against partial,
// repeated words, ties, stop words and Latin case.
TEST_F(MatcherDifferentialTest, BothMatchersOnKnownCases) {
  writeFile("Baza.bzk",
            cp("!Привет!#привет#здравствуй\r\n"         // 0
               "!Хорошо.#как дела#как ты\r\n"           // 1
               "!Отлично!#как у тебя дела сегодня\r\n"  // 2
               "!r3#да\r\n"                             // 3
               "!r4#да да\r\n"                          // 4
               "!r5#нет\r\n"                            // 5
               "!r6#нет\r\n"                            // 6
               "!r7#ok computer\r\n"                    // 7
               "!r8#x ?"));                             // 8
  writeFile("Iskluchenie.txt", cp("!у\r\n!OK\r\n!Ну"));
  start();
  struct Case {
    const char* phrase;
    int record;
  } cases[] = {
      {"Как у тебя дела?", 2},  // partial 3 beats complete 2
      {"как дела", 1},          // complete 2 beats partial 2
      {"да", 4},                // "да да" scores 2 and is complete
      {"да да", 4},             // 4 against "да да" beats 2 against "да"
      {"нет", 5},               // a tie goes to the lower record
      {"Ok COMPUTER", 7},       // Latin case folds; "ok" is stopped by "OK"
      {"у", -1},                // only stop words
      {"ну", -1},               // "Ну" stops nothing, and no variant holds "ну"
      {"? x", 8},
      {"", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phrase);
    state.inputText = cp(c.phrase);
    tokenizeInput(state, &state);
    EXPECT_EQ(findBestRecordReference(state, &state).value_or(-1), c.record);
    for (const MatchWay clearing :
         {MatchWay::cheaper, MatchWay::clearPostings, MatchWay::clearTable}) {
      for (const WinnerWay winner :
           {WinnerWay::cheaper, WinnerWay::onTheWay, WinnerWay::perBlock}) {
        for (const int blockRecords : {0, 1, 4}) {
          for (const LengthWay longestFirst : {LengthWay::never, LengthWay::always}) {
            EXPECT_EQ(findBestRecord(&state, &state, {clearing, winner, blockRecords, longestFirst})
                          .value_or(-1),
                      c.record)
                << static_cast<int>(clearing) << " " << static_cast<int>(winner) << " "
                << blockRecords << " " << static_cast<int>(longestFirst);
          }
        }
      }
    }
  }
  state.inputText = cp("Как у тебя дела?");
  tokenizeInput(state, &state);
  findBestRecord(&state, &state);
  EXPECT_EQ(state.matchCounts[1][0], 2);
  EXPECT_EQ(state.matchCounts[1][1], 1);
  EXPECT_EQ(state.matchCounts[2][0], 3);
  EXPECT_EQ(state.matchCounts[8][0], 0) << "a score left from an earlier phrase";
}

// The highest score there can be: a phrase of 20 times one word against a
// variant of 20 times the same word scores 400, by every way.
TEST_F(MatcherDifferentialTest, TheHighestScoreKeepsItsValue) {
  std::string twenty;
  for (int w = 0; w < kMaxInputWords; ++w) twenty += (w > 0 ? " " : "") + cp("да");
  writeFile("Baza.bzk", cp("!r0#нет\r\n!r1#") + twenty + cp("#да\r\n"));
  start();
  for (const WinnerWay winner : {WinnerWay::onTheWay, WinnerWay::perBlock}) {
    state.inputText = twenty;
    tokenizeInput(state, &state);
    EXPECT_EQ(findBestRecord(&state, &state, {MatchWay::clearTable, winner, 0}), 1);
    EXPECT_EQ(state.matchCounts[1][0], kMaxInputWords * kMaxVariantWords);
    EXPECT_EQ(state.matchCounts[1][1], kMaxInputWords);
    EXPECT_EQ(state.matchCounts[0][0], 0);
  }
}

// «Отвечать только уверенно» off, or a folder without "Nastroyki.ini": the
// answering record is the reference matcher's (the plain second look's when
// that is on). On, without the second look: the reference's record, or none
// exactly when the rule finds that record's match resting on frequent words.
class SureSwitchDifferentialTest : public MatcherDifferentialTest {
 protected:
  // Both checks on one phrase. reference: a copy of the state with the same
  // base, or nullptr to copy it here.
  void expectBoth(const std::string& phrase, ChatState* reference = nullptr) {
    ChatState copy;
    if (reference == nullptr) {
      copy = state;
      reference = &copy;
    }
    state.inputText = phrase;
    tokenizeInput(state, &state);
    reference->inputText = phrase;
    tokenizeInput(*reference, reference);
    const std::optional<int> plain = findBestRecordReference(*reference, reference);
    std::optional<int> expected = plain;
    if (!expected && state.understandSimilar == 1) expected = nearMissReference(*reference);
    ASSERT_EQ(findAnsweringRecord(&state, &state), expected)
        << "phrase: " << utf8(phrase) << ", second look " << state.understandSimilar;
    expectOnlyGuessesSetAside(phrase, plain);
  }

  void expectOnlyGuessesSetAside(const std::string& phrase, std::optional<int> expected) {
    const int similar = state.understandSimilar;
    state.understandSimilar = 0;
    state.sureAnswersOnly = 1;
    const std::optional<int> got = findAnsweringRecord(&state, &state);
    state.sureAnswersOnly = 0;
    state.understandSimilar = similar;
    if (!expected) {
      ASSERT_EQ(got, std::nullopt) << utf8(phrase);
      return;
    }
    const bool sure = judgeMatch(state, &state, *expected, false).sure;
    ASSERT_EQ(got, sure ? expected : std::nullopt) << utf8(phrase);
  }

  static std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
};

TEST_F(SureSwitchDifferentialTest, OffOrUnsetEveryReplyIsTheDesignsOnRandomBases) {
  const char* const settings[] = {nullptr, "OtvechatUverenno=0\n",
                                  "PonimatPohozhie=1\nOtvechatUverenno=0\n", "PonimatPohozhie=1\n",
                                  "VremyaPoRusski=1\n"};
  for (unsigned seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    random.seed(seed);
    std::filesystem::remove(folder / "Nastroyki.ini");
    const char* kept = settings[below(5)];
    if (kept != nullptr) writeFile("Nastroyki.ini", kept);
    startOnRandomBase();
    ASSERT_EQ(state.sureAnswersOnly, 0) << (kept ? kept : "no settings file");
    for (int step = 0; step < 40; ++step) {
      SCOPED_TRACE("step " + std::to_string(step));
      if (chance(10)) teach(phrase(), cp("Выучено") + std::to_string(step));
      expectBoth(chance(40) ? mutatedPhrase() : phrase());
      if (HasFatalFailure()) return;
    }
  }
}

TEST_F(SureSwitchDifferentialTest, OffOrUnsetEveryReplyIsTheDesignsOnTheStarterBase) {
  const std::string data = ZORVAN_DATA_DIR;
  writeFile("Baza.bzk", readAll(data + "/Baza.bzk"));
  writeFile("Iskluchenie.txt", readAll(data + "/Iskluchenie.txt"));
  // Every stored variant, some with a word more, and some people's typing.
  std::vector<std::string> phrases;
  start();
  for (int i = 0; i < state.recordCount; ++i) {
    std::size_t start = 0;
    const std::string& question = state.questions[i];
    while (start <= question.size()) {
      std::size_t end = question.find('#', start);
      if (end == std::string::npos) end = question.size();
      phrases.push_back(question.substr(start, end - start));
      if (phrases.size() % 3 == 0) phrases.push_back(phrases.back() + cp(" сегодня"));
      start = end + 1;
    }
  }
  random.seed(7);
  for (int k = 0; k < 200; ++k) phrases.push_back(mutatedPhrase());
  for (const bool withFile : {false, true}) {
    std::filesystem::remove(folder / "Nastroyki.ini");
    if (withFile) writeFile("Nastroyki.ini", "OtvechatUverenno=0\n");
    start();
    ASSERT_EQ(state.sureAnswersOnly, 0);
    ChatState reference = state;
    for (const std::string& p : phrases) {
      expectBoth(p, &reference);
      if (HasFatalFailure()) return;
    }
  }
}

}  // namespace
}  // namespace zorvan
