// The starter files installed beside the program on first install: the
// knowledge base "Baza.bzk", the stop words "Iskluchenie.txt" and the
// forbidden words "Zapret.txt", as built into ZORVAN_DATA_DIR. Checked byte by byte, through the
// real loaders, and in conversation: a new user's first phrases must get sensible answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/forbidden_words.h"
#include "base/normalise.h"
#include "core/capitalise.h"
#include "dialogue/menu.h"
#include "testing/program_folder_fixture.h"
#include "text/latin_case.h"

#ifndef ZORVAN_DATA_DIR
#error "ZORVAN_DATA_DIR must name the folder of the built starter files"
#endif

namespace zorvan {
namespace {

using testing::cp;
using testing::utf8;

constexpr std::string_view kDataDir = ZORVAN_DATA_DIR;

std::string readDataFile(std::string_view name) {
  std::ifstream in(std::string(kDataDir) + "/" + std::string(name), std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The lines of a file written with CR LF between lines.
std::vector<std::string> crlfLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = bytes.find("\r\n", start);
    lines.push_back(
        bytes.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 2;
  }
  return lines;
}

std::vector<std::string> split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    parts.emplace_back(text.substr(start, end == std::string_view::npos ? text.npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return parts;
}

bool isSmallCyrillic(unsigned char byte) { return byte >= 0xE0 || byte == 0xB8; }

// Bytes the starter texts may hold: printable ASCII, the Cyrillic letters,
// and the few signs the texts use (« » —). Text saved as UTF-8 by mistake
// shows up here, since its Cyrillic lead bytes 0xD0 and 0xD1 come with
// continuation bytes 0x80 to 0xBF, which this list leaves out.
bool isAllowedTextByte(unsigned char byte) {
  return (byte >= 0x20 && byte < 0x7F) || byte >= 0xC0 || byte == 0xA8 || byte == 0xB8 ||
         byte == 0xAB || byte == 0xBB || byte == 0x97;
}

// One record of the starter base, split the way the bot splits it.
struct Record {
  std::string line;  // without the marker
  std::string answer;
  std::string questionPart;
  std::vector<std::string> variants;
};

std::vector<Record> starterRecords() {
  std::vector<Record> records;
  for (const std::string& line : crlfLines(readDataFile("Baza.bzk"))) {
    Record record;
    record.line = line.substr(std::min<std::size_t>(1, line.size()));
    const std::size_t hash = record.line.find('#');
    record.answer = record.line.substr(0, hash);
    if (hash != std::string::npos) {
      record.questionPart = record.line.substr(hash + 1);
      record.variants = split(record.questionPart, '#');
    }
    records.push_back(std::move(record));
  }
  return records;
}

std::vector<std::string> starterStopWords() {
  std::vector<std::string> words;
  for (const std::string& line : crlfLines(readDataFile("Iskluchenie.txt"))) {
    words.push_back(line.substr(std::min<std::size_t>(1, line.size())));
  }
  return words;
}

// The normalised words of a variant, as matching sees them.
std::vector<std::string> matchWords(std::string_view variant) {
  std::vector<std::string> words = split(variant, ' ');
  for (std::string& word : words) normaliseWord(&word);
  return words;
}

TEST(StarterDataTest, FilesAreWindows1251WithCrLfBetweenLines) {
  for (const char* name : {"Baza.bzk", "Iskluchenie.txt", "Zapret.txt"}) {
    SCOPED_TRACE(name);
    const std::string bytes = readDataFile(name);
    ASSERT_FALSE(bytes.empty()) << "missing or empty in " << kDataDir;
    EXPECT_EQ(bytes.front(), '!') << "the file begins with its first record";
    EXPECT_FALSE(bytes.ends_with("\n")) << "no line break after the last line, as the bot writes";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const auto byte = static_cast<unsigned char>(bytes[i]);
      if (byte == '\r') {
        EXPECT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << "lone CR at byte " << i;
      } else if (byte == '\n') {
        EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << "LF without CR at byte " << i;
      } else {
        EXPECT_TRUE(isAllowedTextByte(byte)) << "byte 0x" << std::hex << int{byte} << std::dec
                                             << " at " << i << " (UTF-8 or a control character?)";
      }
    }
    EXPECT_EQ(bytes.find("\r\n\r\n"), std::string::npos) << "no blank lines";
    for (const std::string& line : crlfLines(bytes)) {
      EXPECT_TRUE(line.starts_with("!")) << "line without its marker: " << utf8(line);
    }
  }
}

TEST(StarterDataTest, EveryRecordHasAnAnswerAndWellFormedQuestionVariants) {
  const std::vector<Record> records = starterRecords();
  EXPECT_GE(records.size(), 200u) << "the starter base was cut short";
  for (const Record& record : records) {
    SCOPED_TRACE(utf8(record.line));
    EXPECT_LE(record.line.size(), 399u)
        << "the bot reads at most 399 bytes of a line as one record";
    EXPECT_FALSE(record.answer.empty());
    ASSERT_FALSE(record.variants.empty()) << "a record without a question is never answered";
    EXPECT_LE(record.variants.size(), 20u);
    EXPECT_EQ(record.answer.find_first_of("\r\n"), std::string::npos);
    if (record.answer.starts_with("_")) {
      EXPECT_TRUE(record.answer == "_TIME_" || record.answer == "_PYT_")
          << "the only directives of the starter base tell the time and the folder";
    }
    EXPECT_EQ(record.line.find("_EXIT_"), std::string::npos);
    EXPECT_EQ(record.line.find("_ZAPYSK_"), std::string::npos);

    std::set<std::string> seen;
    for (const std::string& variant : record.variants) {
      SCOPED_TRACE(utf8(variant));
      ASSERT_FALSE(variant.empty()) << "empty variant (\"##\" or a trailing \"#\")";
      EXPECT_TRUE(seen.insert(variant).second) << "the variant is listed twice";
      std::string cased = variant;
      capitalisePhrase(&cased);
      EXPECT_EQ(utf8(cased), utf8(variant)) << "variants are sentence-cased as taught phrases are";
      const std::vector<std::string> raw = split(variant, ' ');
      EXPECT_LE(raw.size(), 20u);
      for (const std::string& word : raw) {
        EXPECT_FALSE(word.empty()) << "double, leading or trailing blank";
        EXPECT_LE(word.size(), 19u) << utf8(word);
      }
      std::vector<std::string> words = matchWords(variant);
      for (std::size_t i = 0; i < words.size(); ++i) {
        EXPECT_FALSE(words[i].empty()) << "a word that is only punctuation";
        for (std::size_t j = i + 1; j < words.size(); ++j) {
          // A repeated word scores twice against itself: the variant could
          // never match completely.
          EXPECT_FALSE(equalsIgnoringLatinCase(words[i], words[j]))
              << utf8(words[i]) << " repeated";
        }
      }
    }
  }
}

TEST(StarterDataTest, PhrasesWithYoAreUnderstoodTypedWithYe) {
  // Most people type "е" for "ё", and matching tells the two apart.
  const std::vector<Record> records = starterRecords();
  std::map<std::string, std::set<std::string>> variantsByAnswer;
  for (const Record& record : records) {
    variantsByAnswer[record.answer].insert(record.variants.begin(), record.variants.end());
  }
  for (const Record& record : records) {
    for (const std::string& variant : record.variants) {
      std::string plain = variant;
      std::replace(plain.begin(), plain.end(), '\xB8', '\xE5');
      std::replace(plain.begin(), plain.end(), '\xA8', '\xC5');
      if (plain == variant) continue;
      EXPECT_TRUE(variantsByAnswer[record.answer].contains(plain))
          << utf8(variant) << ": nothing answers " << utf8(plain) << " with "
          << utf8(record.answer);
    }
  }
}

TEST(StarterDataTest, SeveralQuestionsHaveSeveralAnswersToChooseFrom) {
  std::map<std::string, int> answersPerQuestion;
  for (const Record& record : starterRecords()) ++answersPerQuestion[record.questionPart];
  const auto shared = std::count_if(answersPerQuestion.begin(), answersPerQuestion.end(),
                                    [](const auto& entry) { return entry.second >= 2; });
  EXPECT_GE(shared, 10) << "records sharing a question part byte for byte are the random choice";
}

TEST(StarterDataTest, StopWordsAreSmallCyrillicWordsThatMatchingCanMeet) {
  const std::vector<std::string> words = starterStopWords();
  EXPECT_GE(words.size(), 80u);
  EXPECT_LE(words.size(), 500u) << "the bot holds 500 stop words";
  std::set<std::string> seen;
  for (const std::string& word : words) {
    SCOPED_TRACE(utf8(word));
    EXPECT_FALSE(word.empty());
    EXPECT_LE(word.size(), 19u) << "a longer line is read as two stop words";
    // Stop words are compared as written, so only a word in small letters
    // without punctuation can ever equal a normalised word of a phrase.
    for (const char byte : word) EXPECT_TRUE(isSmallCyrillic(static_cast<unsigned char>(byte)));
    EXPECT_TRUE(seen.insert(word).second) << "listed twice";
  }
}

TEST(StarterDataTest, NoQuestionVariantHoldsAStopWord) {
  // A stop word of a phrase counts for nothing, so a variant holding one
  // could never match completely.
  const std::vector<std::string> stopWords = starterStopWords();
  const std::set<std::string> stop(stopWords.begin(), stopWords.end());
  for (const Record& record : starterRecords()) {
    for (const std::string& variant : record.variants) {
      for (const std::string& word : matchWords(variant)) {
        EXPECT_FALSE(stop.contains(word)) << utf8(variant) << ": " << utf8(word);
      }
    }
  }
}

class StarterConversationTest : public testing::ProgramFolderTest {
 protected:
  void startWithStarterFiles() {
    writeFile("Baza.bzk", readDataFile("Baza.bzk"));
    writeFile("Iskluchenie.txt", readDataFile("Iskluchenie.txt"));
    writeFile("Zapret.txt", readDataFile("Zapret.txt"));
    start();
  }

  // The answers the bot can give to a question part, as pane lines in UTF-8.
  std::set<std::string> expectedLines(const std::string& questionPart) {
    std::set<std::string> lines;
    for (const Record& record : records) {
      if (record.questionPart != questionPart) continue;
      if (record.answer == "_PYT_") {
        lines.insert(" Гомбрик:   " + utf8(state.programFolder));
      } else if (record.answer == "_TIME_") {
        lines.insert(kTimeLine);
      } else {
        lines.insert(" Гомбрик:   " + utf8(record.answer));
      }
    }
    return lines;
  }

  // The bot's last line, with the time told replaced by kTimeLine.
  std::string lastAnswer() const {
    static const std::regex time(
        " Гомбрик:   [A-Z][a-z]{2} [A-Z][a-z]{2} \\d\\d \\d\\d:\\d\\d:\\d\\d \\d{4}");
    const std::string line = lastPaneLine();
    return std::regex_match(line, time) ? kTimeLine : line;
  }

  // The question part of the record that lists this variant.
  std::string questionWith(std::string_view utf8Variant) const {
    const std::string variant = cp(utf8Variant);
    for (const Record& record : records) {
      if (std::count(record.variants.begin(), record.variants.end(), variant)) {
        return record.questionPart;
      }
    }
    ADD_FAILURE() << "no record lists " << utf8Variant;
    return "";
  }

  static constexpr const char* kTimeLine = "<the time>";
  const std::vector<Record> records = starterRecords();
};

TEST_F(StarterConversationTest, TheBaseAndTheStopWordsLoadWhole) {
  startWithStarterFiles();
  ASSERT_EQ(state.recordCount, static_cast<int>(records.size()));
  EXPECT_EQ(state.stopWordCount, static_cast<int>(starterStopWords().size()));
  for (int i = 0; i < state.recordCount; ++i) {
    SCOPED_TRACE(utf8(records[i].line));
    EXPECT_EQ(state.answers[i], records[i].answer);
    EXPECT_EQ(state.questions[i], records[i].questionPart);
    EXPECT_EQ(state.variantCounts[i], static_cast<int>(records[i].variants.size()));
  }
}

TEST_F(StarterConversationTest, TheForbiddenWordsCatchObscenitiesAndNoStarterAnswer) {
  startWithStarterFiles();
  EXPECT_EQ(state.forbiddenWords.entries.size(), crlfLines(readDataFile("Zapret.txt")).size())
      << "every line is an entry the list holds";
  for (const Record& record : records) {
    EXPECT_EQ(utf8(forbiddenWordIn(state.forbiddenWords, record.answer)), "")
        << utf8(record.answer);
  }
  static const char* const kCaught[] = {"Хуй",    "нахуя", "пиздец", "Ёбаный",  "заебал",
                                        "блядь",  "бля",   "сука",   "мудак",   "пидорас",
                                        "Залупа", "шлюха", "гандон", "охуенно", "ебать"};
  for (const char* word : kCaught) {
    EXPECT_EQ(utf8(forbiddenWordIn(state.forbiddenWords, cp(word))), word);
  }
  static const char* const kLeftAlone[] = {
      "сукно", "сук",     "мудрый", "херувим", "Херсон",     "страхуйся",   "себе",
      "тебе",  "ребёнок", "небо",   "блямба",  "оскорблять", "употреблять", "рубля"};
  for (const char* word : kLeftAlone) {
    EXPECT_EQ(utf8(forbiddenWordIn(state.forbiddenWords, cp(word))), "");
  }
}

TEST_F(StarterConversationTest, TheBaseIsAlreadyInTheOrderTheBotKeepsIt) {
  // The bot reorders its base after every run in which it was taught; a
  // starter base in that order keeps its answers the same after the first
  // teaching.
  startWithStarterFiles();
  const std::string before = readFile("Baza.bzk");
  command(kCommandReorder);
  EXPECT_EQ(readFile("Baza.bzk"), before);
}

TEST_F(StarterConversationTest, FirstPhrasesOfANewUserGetSensibleAnswers) {
  struct Case {
    const char* phrase;    // typed as a person types it
    const char* question;  // a variant of the question expected to answer it
  };
  static const Case kCases[] = {
      {"привет", "Привет."},
      {"Привет!", "Привет."},
      {"здравствуйте", "Привет."},
      {"привет гомбрик", "Привет."},
      {"как дела", "Как дела."},
      {"как дела?", "Как дела."},
      {"ну как у тебя дела", "Как дела."},
      {"как ты поживаешь", "Как дела."},
      {"кто ты", "Кто ты."},
      {"а ты кто такой?", "Кто ты."},
      {"как тебя зовут", "Как тебя зовут."},
      {"что ты умеешь", "Что ты умеешь."},
      {"спасибо", "Спасибо."},
      {"спасибо большое!", "Спасибо."},
      {"пока", "Пока."},
      {"до свидания", "Пока."},
      {"который час", "Который час."},
      {"Который сейчас час?", "Который час."},
      {"сколько времени", "Который час."},
      {"где ты живешь", "Где ты живешь."},
      {"где ты живёшь?", "Где ты живешь."},
      {"расскажи анекдот", "Расскажи анекдот."},
      {"какая сегодня погода", "Какая погода."},
      {"доброе утро", "Доброе утро."},
      {"добрый вечер", "Добрый вечер."},
      {"ты робот?", "Ты робот."},
      {"мне скучно", "Скучно."},
      {"ты не прав", "Ты не прав."},
      {"ты прав", "Ты прав."},
  };
  startWithStarterFiles();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.phrase);
    say(c.phrase);
    EXPECT_EQ(state.awaitingAnswer, 0) << "the bot asked to be taught";
    EXPECT_TRUE(expectedLines(questionWith(c.question)).contains(lastAnswer())) << lastAnswer();
  }
}

// With "Понимать похожие слова" on, as a new program folder has it, what
// people commonly mistype to a new bot is answered from the record it
// meant; the plain matching does not understand these phrases.
TEST_F(StarterConversationTest, NearMissesOfCommonPhrasesAreUnderstoodWithTheSwitchOn) {
  struct Case {
    const char* phrase;
    const char* question;  // a variant of the records that must answer
  };
  static const Case kCases[] = {
      {"привет)", "Привет."},          {"Привет:)", "Привет."}, {"прифет", "Привет."},
      {"спасибо)))", "Спасибо."},      {"спасиба", "Спасибо."}, {"досвиданя", "Досвидания."},
      {"здраствуйтe", "Здраствуйте."}, {"пака)", "Пака."},
  };
  startWithStarterFiles();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.phrase);
    state.understandSimilar = 0;
    say(c.phrase);
    EXPECT_EQ(state.awaitingAnswer, 1) << "the plain matching understood it: " << lastAnswer();
    if (state.awaitingAnswer == 1) say("");
    state.understandSimilar = 1;
    say(c.phrase);
    EXPECT_EQ(state.awaitingAnswer, 0) << "the bot asked to be taught";
    EXPECT_TRUE(expectedLines(questionWith(c.question)).contains(lastAnswer())) << lastAnswer();
    if (state.awaitingAnswer == 1) say("");
  }
}

TEST_F(StarterConversationTest, EveryQuestionVariantIsAnsweredFromItsOwnRecords) {
  // Two records answering the same words from different question parts, or
  // a longer variant that outscores the right one, would show up here.
  startWithStarterFiles();
  std::set<std::string> asked;
  for (const Record& record : records) {
    if (!asked.insert(record.questionPart).second) continue;
    const std::set<std::string> expected = expectedLines(record.questionPart);
    for (const std::string& variant : record.variants) {
      SCOPED_TRACE(utf8(variant));
      say(utf8(variant));
      EXPECT_TRUE(expected.contains(lastAnswer())) << lastAnswer();
    }
  }
}

TEST_F(StarterConversationTest, AnAnswerTaughtForACommonPhraseJoinsItsRandomChoice) {
  // The most common phrasing of a question stands alone as the question part
  // of its records, just as the bot stores a taught phrase, so a further
  // answer taught with a leading full stop joins the answers to choose from.
  struct Case {
    const char* phrase;
    const char* taught;  // sent with a leading full stop
  };
  static const Case kCases[] = {
      {"привет", "Привет, как спалось?"},
      {"как дела", "Как сажа бела."},
      {"спасибо", "На здоровье!"},
      {"пока", "До новых встреч!"},
  };
  startWithStarterFiles();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.phrase);
    say(c.phrase);
    say(std::string(".") + c.taught);
    std::set<std::string> heard;
    for (int second = 0; second < 60; ++second) {
      platform.clock += 1;
      say(c.phrase);
      heard.insert(lastPaneLine());
    }
    EXPECT_TRUE(heard.contains(std::string(" Гомбрик:   ") + c.taught));
    EXPECT_GE(heard.size(), 3u) << "the starter answers are still chosen too";
  }
}

TEST_F(StarterConversationTest, AnUnknownPhraseStillAsksToBeTaught) {
  startWithStarterFiles();
  say("фиолетовый бегемот");
  EXPECT_EQ(state.awaitingAnswer, 1);
  say("вот это да");
  EXPECT_TRUE(readFile("Baza.bzk").ends_with(cp("\r\n!Вот это да.#Фиолетовый бегемот.")));
  say("фиолетовый бегемот");
  EXPECT_EQ(lastPaneLine(), " Гомбрик:   Вот это да.");
}

TEST_F(StarterConversationTest, ANewFolderUnderstandsSimilarWordsAnswersSurelyAndSaysTheTime) {
  EXPECT_EQ(readDataFile("Nastroyki.ini"),
            "PonimatPohozhie=1\r\nVremyaPoRusski=1\r\nOtvechatUverenno=1\r\n");
  writeFile("Nastroyki.ini", readDataFile("Nastroyki.ini"));
  startWithStarterFiles();
  EXPECT_EQ(state.understandSimilar, 1);
  EXPECT_EQ(state.russianTime, 1);
  EXPECT_TRUE(menuItemChecked(state, kCommandRussianTime));
  EXPECT_EQ(state.sureAnswersOnly, 1);
  // A guess on a frequent word alone is not said: the bot asks to be taught.
  say("Сколько у тебя пальцев");
  EXPECT_EQ(state.awaitingAnswer, 1);
  EXPECT_TRUE(lastPaneLine().starts_with(" Гомбрик:   Не понял...")) << lastPaneLine();
  say("");
  say("который час?");
  static const std::regex russianTime(
      " Гомбрик:   (понедельник|вторник|среда|четверг|пятница|суббота|воскресенье), "
      "([1-9]|[12][0-9]|3[01]) [^ ]+ \\d{4} г\\., \\d\\d:\\d\\d");
  EXPECT_TRUE(std::regex_match(lastPaneLine(), russianTime)) << lastPaneLine();
}

}  // namespace
}  // namespace zorvan
