// Who may teach: the forbidden-word list ("Zapret.txt") in teaching, in the
// answers and in the editor, and «Учиться в разговоре» in its three states.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "base/forbidden_words.h"
#include "base/stop_words.h"
#include "dialogue/menu.h"
#include "edit/knowledge_editor.h"
#include "reply/answer.h"
#include "reply/tokenize.h"
#include "teach/teaching.h"
#include "testing/program_folder_fixture.h"
#include "text/cp1251.h"
#include "text/latin_case.h"

namespace zorvan {
namespace {

using testing::cp;
using testing::utf8;
using namespace zorvan::literals;

// The two entry forms behave differently. An entry without a star stands for a whole word, while
// «хуй*» takes any ending, so «хуйло» and «хуйня» are caught too. Capitals make no difference:
// «Сука!» is refused through the entry «сука». Several rows below lean on each form, so changing
// an entry changes what they prove.
constexpr const char* kList = "!сука\r\n!хуй*\r\n!бля";

// Offsets passed to paneSince are bytes of state.displayText, measured before conversion. An
// offset taken from the UTF-8 text would be too large, because Cyrillic letters take two bytes
// there.
class WhoMayTeachTest : public testing::ProgramFolderTest {
 protected:
  // The pane's lines added since `from` bytes, in UTF-8.
  std::string paneSince(std::size_t from) const { return utf8(state.displayText.substr(from)); }
};

// Each row says a refused answer and then an acceptable one. The second shows that the refusal
// left the question open: «птица» is stored under the very question that was pending when the bad
// answer came.
TEST_F(WhoMayTeachTest, AnAnswerHoldingAForbiddenWordIsRefusedAndTheNextIsTaught) {
  struct Case {
    const char* what;
    const char* settings;  // "Nastroyki.ini"
    bool learning;         // learning mode switched on after start
    const char* phrase;    // said first, outside learning mode; "" for none
    const char* refused;   // the answer holding the word
    const char* word;      // the word the bot names
    const char* personLine;
    const char* answer;  // the reply after the refusal
    const char* file;    // what that reply leaves in the file it goes to
    const char* fileName;
  };
  // Each row reaches teaching by a different way in. A typed question is stored with a full stop
  // added («Кукабарра.»), but in learning mode the question comes from the base and stays as it
  // is, hence «#Вопрос» without one in the third row. The last row goes to the proposals file,
  // whose lines have no leading exclamation mark and end with a line break.
  static const Case cases[] = {
      {"after «Не понял...»", "", false, "кукабарра", "птица, бля", "бля", "Птица, бля.", "птица",
       "!Вопрос#Вопрос\r\n!Птица.#Кукабарра.", "Baza.bzk"},
      {"a leading full stop", "", false, "вопрос", ".хуйло летит", "Хуйло", "Хуйло летит.", "птица",
       "!Вопрос#Вопрос\r\n!Птица.#Вопрос.", "Baza.bzk"},
      {"learning mode", "", true, "", "Сука!", "Сука", "Сука!", "птица",
       "!Вопрос#Вопрос\r\n!Птица.#Вопрос", "Baza.bzk"},
      {"with review", "UchitsyaVRazgovore=1\r\n", false, "кукабарра", "птица, бля", "бля",
       "Птица, бля.", "птица", "Птица.#Кукабарра.\r\n", "Predlozheniya.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The rows share one folder. A row with empty settings writes no "Nastroyki.ini", so a file
    // left from another row would decide its learning state, and a left "Predlozheniya.txt" would
    // break the check that the refusal creates none.
    for (const char* name : {"Baza.bzk", "Predlozheniya.txt", "Nastroyki.ini"}) {
      std::filesystem::remove(folder / name);
    }
    writeFile("Baza.bzk", cp("!Вопрос#Вопрос"));
    writeFile("Zapret.txt", cp(kList));
    if (*c.settings != '\0') writeFile("Nastroyki.ini", c.settings);
    start();
    if (c.learning) command(kCommandLearningMode);
    if (*c.phrase != '\0') say(c.phrase);
    // Both marks are taken after the opening phrase or command, so what follows measures the
    // refused answer alone.
    const int cursor = state.learningCursor;
    const std::size_t pane = state.displayText.size();

    say(c.refused);
    // The refusal has to leave both the disk and the memory alone: the file byte for byte, and the
    // record and taught counters.
    EXPECT_EQ(readFile("Baza.bzk"), cp("!Вопрос#Вопрос"));
    EXPECT_FALSE(fileExists("Predlozheniya.txt"));
    EXPECT_EQ(state.recordCount, 1);
    EXPECT_EQ(state.taughtSinceStart, 0);
    // The word is given as it stands in the person's tidied line, not as in the list: «.хуйло
    // летит» is shown as «Хуйло летит.» and the word named is «Хуйло».
    const std::string refusal = utf8(forbiddenAnswerText(cp(c.word)));
    // Comparing the whole added text, not just its last line, also proves that nothing else was
    // printed, such as the next question of learning mode.
    EXPECT_EQ(paneSince(pane),
              std::string(" Человек:  ") + c.personLine + "\n Гомбрик:  " + refusal + "\n");
    // Learning mode keeps its place through learningCursor, so awaitingAnswer stays 0 there. In
    // the full-stop row the phrase had been understood, and it is the refusal that starts the
    // wait.
    EXPECT_EQ(state.awaitingAnswer, c.learning ? 0 : 1) << "still waiting for an answer";
    EXPECT_EQ(state.learningCursor, cursor) << "the same question is still open";

    // No row puts a full stop before this reply, not even the one whose refused answer had it. It
    // is taken as an answer only because the bot is still waiting or still in learning mode.
    say(c.answer);
    EXPECT_EQ(readFile(c.fileName), cp(c.file));
    EXPECT_EQ(state.awaitingAnswer, 0);
    stop();
  }
}

// Here the forbidden word is already in the base when the program starts. Running the same rows
// with and without the list shows that the list alone changes which record answers.
TEST_F(WhoMayTeachTest, ARecordWhoseAnswerHoldsAForbiddenWordIsAsIfItWereNotThere) {
  struct Case {
    const char* what;
    const char* base;
    bool similar;  // the second look on
    const char* phrase;
    const char* withList;         // the bot's line with "Zapret.txt"
    const char* withoutList;      // and without it
    std::vector<int> candidates;  // the records picked among, with the list
  };
  const char* notUnderstood =
      " Гомбрик:   Не понял... Научи меня отвечать на это. Если не хочешь - отправь пустую строку.";
  // The second row, traced for «кот спит»: record 0 scores 2 of 2, record 1 scores 2 of 3, record
  // 2 scores 1 of 1. Without the list record 0 wins the tie by being complete. With it, record 1
  // wins, since a score of 2 beats a complete 1. Candidate numbers are record indexes from 0 in
  // the unshortened base, so leaving a record out does not renumber the others.
  const Case cases[] = {
      {"the next best record answers",
       "!Привет, сука.#Привет как дела\r\n!Привет!#Привет",
       false,
       "Привет, как дела?",
       " Гомбрик:   Привет!",
       " Гомбрик:   Привет, сука.",
       {1}},
      {"a longer variant scoring more beats a complete one of fewer words",
       "!Бля.#Кот спит\r\n!Мяу.#Кот спит днём\r\n!Кот.#Кот",
       false,
       "кот спит",
       " Гомбрик:   Мяу.",
       " Гомбрик:   Бля.",
       {1}},
      {"of records with the same question, only the others are picked",
       "!Ну и хуйня.#Как дела\r\n!Хорошо.#Как дела\r\n!Отлично.#Как дела",
       false,
       "как дела",
       "",
       "",
       {1, 2}},
      {"no other record: «Не понял...»",
       "!Сука.#Привет",
       false,
       "привет",
       notUnderstood,
       " Гомбрик:   Сука.",
       {}},
      {"the second look's next record answers",
       "!Жираф, бля, большой.#Жираф\r\n!Жирафы высокие.#Жирафы",
       true,
       "жирафа",
       " Гомбрик:   Жирафы высокие.",
       " Гомбрик:   Жираф, бля, большой.",
       {1}},
  };
  for (const bool withList : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (withList ? ", with the list" : ", without it"));
      // The pass with the list runs first, so its "Zapret.txt" must go before the pass without it.
      // The settings file goes too, or the last row's switch for similar words would carry over
      // into the next pass.
      std::filesystem::remove(folder / "Zapret.txt");
      std::filesystem::remove(folder / "Nastroyki.ini");
      writeFile("Baza.bzk", cp(c.base));
      if (withList) writeFile("Zapret.txt", cp(kList));
      if (c.similar) writeFile("Nastroyki.ini", "PonimatPohozhie=1\r\n");
      start();
      say(c.phrase);
      const char* expected = withList ? c.withList : c.withoutList;
      // An empty expectation marks a random pick between two records, where no single line can be
      // demanded. The candidate list below covers that row instead.
      if (*expected != '\0') {
        EXPECT_EQ(lastPaneLine(), expected);
      }
      if (withList) {
        EXPECT_EQ(state.candidates, c.candidates);
        // An empty candidate list means that nothing answered, and the bot then waits to be
        // taught.
        EXPECT_EQ(state.awaitingAnswer, c.candidates.empty() ? 1 : 0);
      }
      stop();
    }
  }
}

// «Учиться в разговоре»: what each state does with an answer, and what it
// leaves in "Baza.bzk" (byte for byte) and in "Predlozheniya.txt".
TEST_F(WhoMayTeachTest, EachLearnInTalkStateKeepsWhatItSays) {
  struct Case {
    const char* what;
    int state;
    std::vector<const char*> phrases;  // said in turn; "LEARN": the learning-mode command
    const char* lastLine;              // the pane's last line after them
    const char* base;                  // "Baza.bzk" after them
    const char* proposals;             // "Predlozheniya.txt"; nullptr: none
    int awaiting;
  };
  // Two records, without a line break after the last: teaching has to put one in before the new
  // record, as the first row's bytes show. The later check for a count of 2 depends on this text.
  const char* before = "!Привет!#Привет\r\n!Ответ#Вопрос";
  const char* proposed =
      " Гомбрик:  Понятно... Передам на проверку: запомню, если ответ примут в «Чему научить?».";
  const char* notLearning =
      " Гомбрик:  Этого я не запомню: учиться в разговоре мне сейчас не разрешено (Управление — "
      "Учиться в разговоре).";
  // Under kLearnWithReview an answer becomes a proposal and the base stays as it was, so saying
  // «кукабарра» again is still not understood. Learning mode nevertheless moves on: after «ответ
  // два» for the first record, the pane shows the second record's answer. Under kLearnNever a miss
  // does not start a wait, so the next phrase, «привет», gets its usual reply and is not taken as
  // an answer.
  const Case cases[] = {
      {"at once: taught",
       kLearnAtOnce,
       {"кукабарра", "птица"},
       " Гомбрик:  Понятно... Запомнил...",
       "!Привет!#Привет\r\n!Ответ#Вопрос\r\n!Птица.#Кукабарра.",
       nullptr,
       0},
      {"with review: asked to be taught",
       kLearnWithReview,
       {"кукабарра"},
       " Гомбрик:   Не понял... Научи меня отвечать на это. Если не хочешь - отправь пустую "
       "строку.",
       before,
       nullptr,
       1},
      {"with review: an answer",
       kLearnWithReview,
       {"кукабарра", "птица"},
       proposed,
       before,
       "Птица.#Кукабарра.\r\n",
       0},
      {"with review: still not understood after it",
       kLearnWithReview,
       {"кукабарра", "птица", "кукабарра"},
       " Гомбрик:   Не понял... Научи меня отвечать на это. Если не хочешь - отправь пустую "
       "строку.",
       before,
       "Птица.#Кукабарра.\r\n",
       1},
      {"with review: a full stop answer",
       kLearnWithReview,
       {"привет", ".здравствуй"},
       proposed,
       before,
       "Здравствуй.#Привет.\r\n",
       0},
      {"with review: two answers",
       kLearnWithReview,
       {"кукабарра", "птица", "привет", "._TIME_"},
       proposed,
       before,
       "Птица.#Кукабарра.\r\n_TIME_.#Привет.\r\n",
       0},
      {"with review: learning mode",
       kLearnWithReview,
       {"LEARN", "ответ два"},
       " Ответ №1:  Ответ",
       before,
       "Ответ два.#Привет\r\n",
       0},
      {"never: «Не понял...» alone",
       kLearnNever,
       {"кукабарра"},
       " Гомбрик:   Не понял...",
       before,
       nullptr,
       0},
      {"never: the next phrase is an ordinary one",
       kLearnNever,
       {"кукабарра", "привет"},
       " Гомбрик:   Привет!",
       before,
       nullptr,
       0},
      {"never: a full stop answer",
       kLearnNever,
       {"привет", ".здравствуй"},
       notLearning,
       before,
       nullptr,
       0},
      {"never: an underscore answer",
       kLearnNever,
       {"привет", "_TIME_"},
       notLearning,
       before,
       nullptr,
       0},
      {"never: learning mode stays off",
       kLearnNever,
       {"LEARN"},
       " Гомбрик:  Режим обучения не включаю: учиться в разговоре мне сейчас не разрешено "
       "(Управление — Учиться в разговоре).",
       before,
       nullptr,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Proposals are appended, as the row with two answers shows, so lines left by one row would
    // add to the next row's file.
    std::filesystem::remove(folder / "Predlozheniya.txt");
    writeFile("Baza.bzk", cp(before));
    // The constant's number goes straight into the settings file, so the numbers are part of the
    // file format and renumbering the states would change the meaning of saved settings.
    writeFile("Nastroyki.ini", "UchitsyaVRazgovore=" + std::to_string(c.state) + "\r\n");
    start();
    ASSERT_EQ(state.learnInTalk, c.state);
    // Copying into std::string makes the comparison with "LEARN" one of text. With the plain
    // pointers it would compare addresses.
    for (const std::string phrase : c.phrases) {
      if (phrase == "LEARN") {
        command(kCommandLearningMode);
      } else {
        say(phrase);
      }
    }
    EXPECT_EQ(lastPaneLine(), c.lastLine);
    EXPECT_EQ(readFile("Baza.bzk"), cp(c.base));
    // readFile gives "<missing>" for a file that does not exist, so a nullptr row demands that no
    // proposals file was created at all.
    EXPECT_EQ(readFile("Predlozheniya.txt"), c.proposals ? cp(c.proposals) : "<missing>");
    EXPECT_EQ(state.awaitingAnswer, c.awaiting);
    if (c.state != kLearnAtOnce) {
      EXPECT_EQ(state.recordCount, 2) << "nothing taught in memory either";
      EXPECT_EQ(state.taughtSinceStart, 0);
      // This demands 0 only under kLearnNever. Under kLearnWithReview the mode may be on or off,
      // depending on the row's phrases.
      EXPECT_EQ(state.learningMode, c.state == kLearnNever ? 0 : state.learningMode);
    }
    stop();
    if (c.state != kLearnAtOnce) {
      EXPECT_EQ(readFile("Baza.bzk"), cp(c.base)) << "closing leaves an untaught base as it is";
    }
  }
}

// Permission is withdrawn while a question is already open. The next phrase, «ответ», must end the
// mode and restore the plain caption, and must not be stored as the answer to that question.
TEST_F(WhoMayTeachTest, LearningModeStopsWhenLearningIsSwitchedOffDuringTheWalk) {
  writeFile("Baza.bzk", cp("!Ответ#Вопрос\r\n!Ещё#Другой"));
  start();
  command(kCommandLearningMode);
  ASSERT_EQ(state.learningMode, 1);
  command(kCommandLearnNever);
  ASSERT_EQ(state.learnInTalk, kLearnNever);
  say("ответ");
  EXPECT_EQ(state.learningMode, 0);
  EXPECT_EQ(platform.caption, "Гомбрик"_cp);
  EXPECT_EQ(readFile("Baza.bzk"), cp("!Ответ#Вопрос\r\n!Ещё#Другой"));
  stop();
}

// The editor is a separate way into the base, so the list has to hold there as well. Only the
// answer is checked: a question may contain a forbidden word, since the bot never says it.
TEST_F(WhoMayTeachTest, TheEditorRefusesAnAnswerHoldingAForbiddenWord) {
  const std::string base = cp("!Привет!#Привет");
  struct Case {
    const char* what;
    bool add;  // add a record, or change record 0
    edit::RecordDraft draft;
    const char* message;  // "": saved
  };
  // The message quotes the word found, «хуйня», and not the entry «хуй*» that caught it. «Сукно»
  // shares its first three letters with «сука» and is accepted.
  const Case cases[] = {
      {"a new record",
       true,
       {cp("Ну и хуйня."), {cp("Как дела")}},
       "В ответе слово «хуйня» из списка запретных слов (Zapret.txt): такой ответ бот никогда не "
       "скажет. Уберите это слово."},
      {"a changed answer",
       false,
       {cp("Привет, сука!"), {cp("Привет")}},
       "В ответе слово «сука» из списка запретных слов (Zapret.txt): такой ответ бот никогда не "
       "скажет. Уберите это слово."},
      {"a question may hold one", true, {cp("Не ругайся."), {cp("Бля")}}, ""},
      {"a word that only begins like a whole-word entry", true, {cp("Сукно."), {cp("Ткань")}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile("Baza.bzk", base);
    writeFile("Zapret.txt", cp(kList));
    start();
    // The editor works on the running program's state, so each row restarts the program and opens
    // a new editor. With a single record in the base, row 0 is certain to be that record.
    edit::KnowledgeEditor editor(&state);
    editor.open();
    const edit::EditResult result =
        c.add ? editor.add(c.draft, false) : editor.replace(0, c.draft, false);
    EXPECT_EQ(utf8(result.message), c.message);
    // The message column doubles as the expected outcome: empty means saved, anything else means
    // refused, with the file unchanged.
    EXPECT_EQ(result.saved, *c.message == '\0');
    if (!result.saved) {
      EXPECT_EQ(readFile("Baza.bzk"), base);
    }
    stop();
  }
}

}  // namespace
}  // namespace zorvan

namespace zorvan {
namespace {

// The plain loops over every variant of every record, records whose answer
// holds a forbidden word left out, with the matcher's rule: the highest
// score, a complete variant before an incomplete one, the lowest record.
std::optional<int> plainAllowedRecord(const ChatState& s) {
  // Stop words are dropped from the input only; a variant's length still counts them. With «и» a
  // stop word, the input «кот и» scores 1 of 2 against the variant «кот и», which is therefore
  // incomplete.
  std::vector<std::string> counted;
  for (int j = 0; j < s.inputWordCount; ++j) {
    if (!isStopWord(s, s.inputWords[j])) counted.push_back(s.inputWords[j]);
  }
  int top = 0;
  bool topComplete = false;
  std::optional<int> winner;
  for (int i = 0; i < s.recordCount; ++i) {
    // Skipping before scoring matters: a forbidden record must not raise the top score and so hide
    // a permitted one below it.
    if (!forbiddenWordIn(s.forbiddenWords, s.answers[i]).empty()) continue;
    for (int v = 0; v < s.variantCounts[i]; ++v) {
      const int words = s.variantWordCounts[i][v];
      int score = 0;
      for (int w = 0; w < words; ++w) {
        // Every equal pair counts, so repeats add up: the input «кот кот» scores 2 against the
        // one-word variant «кот». As 2 is not 1, that variant does not count as complete.
        for (const std::string& input : counted) {
          if (equalsIgnoringLatinCase(s.variantWords[i][v][w], input)) ++score;
        }
      }
      const bool complete = score == words;
      // The strict comparison keeps the lowest record on a tie. An equal score replaces the holder
      // only when it is complete and the holder is not, and a score of 0 never wins.
      if (score > top || (score == top && score > 0 && complete && !topComplete)) {
        top = score;
        topComplete = complete;
        winner = i;
      }
    }
  }
  return winner;
}

TEST_F(WhoMayTeachTest, TheRecordLeftAfterForbiddenOnesIsThePlainLoopsOne) {
  // The fixed seed gives the same bases and phrases on each run with the same standard library, so
  // a failing round can be repeated.
  std::mt19937 random(20261218);
  const auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  // A small vocabulary makes ties and repeats frequent. «Dog» and «dog» exercise the Latin case
  // rule, and «и» is made a stop word below. The 8 used when picking must equal the number of
  // words here.
  static const char* const kWords[] = {"кот", "жираф", "как", "дела", "Dog", "dog", "и", "небо"};
  const auto words = [&](int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += (i > 0 ? " " : "") + std::string(kWords[below(8)]);
    return text;
  };
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    std::string base;
    for (int r = 0, records = 1 + below(40); r < records; ++r) {
      base += (r > 0 ? "\r\n!" : "!") + std::string("Ответ ") + std::to_string(r);
      // About a third of the records become forbidden, through either a whole-word entry or the
      // starred one.
      if (below(3) == 0) base += below(2) == 0 ? " бля" : ", хуйня";
      for (int v = 0, variants = 1 + below(3); v < variants; ++v) base += "#" + words(1 + below(4));
    }
    writeFile("Baza.bzk", cp(base));
    writeFile("Iskluchenie.txt", cp("!и"));
    writeFile("Zapret.txt", cp(kList));
    start();
    for (int phrase = 0; phrase < 30; ++phrase) {
      state.inputText = cp(words(1 + below(4)));
      SCOPED_TRACE(utf8(state.inputText));
      // Going straight to the matcher, without say(), teaches nothing after a miss, so all 30
      // phrases of a round meet the same base.
      tokenizeInput(state, &state);
      EXPECT_EQ(findAnsweringRecord(&state, &state), plainAllowedRecord(state));
    }
    stop();
  }
}

}  // namespace
}  // namespace zorvan
