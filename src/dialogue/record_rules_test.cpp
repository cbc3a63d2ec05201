/*
 * Checks the rules that decide whether a record typed in the editor may be saved, and that what
 * they accept survives being written to the base and read again. draftOfForm and draftOf make a
 * draft from form fields or from a record line, checkDraft accepts it or names one fault with a
 * message, draftHint only advises, and recordTextOf gives the line to store. The size limits are
 * then compared with the real reader, through parseRecords and through restarts on a written base.
 * A change to a limit in the rules or in the reader therefore has to be made in both.
 */
#include "edit/record_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/knowledge_base.h"
#include "edit/knowledge_editor.h"
#include "testing/program_folder_fixture.h"

namespace zorvan::edit {
namespace {

using testing::cp;
using testing::ProgramFolderTest;
using testing::utf8;

// A draft whose record text is exactly `bytes` long, `questionBytes` of them
// the question part after the answer's "#": questions of 20 words of 9
// letters, which the rules on words and variants let through.
RecordDraft draftOfSize(std::size_t bytes, std::size_t questionBytes) {
  // Needs questionBytes of at least 1 and bytes of at least questionBytes + 2: the first because
  // the last byte is looked at, the second because the answer gets the remainder and the unsigned
  // subtraction would wrap.
  std::string questions;
  // Each pass adds one question of 20 words, 200 bytes with its separators, so the text overshoots
  // and is cut afterwards. 2999 bytes take 15 passes, which stays below the limit of 20 questions.
  while (questions.size() < questionBytes) {
    for (int word = 0; word < kMaxVariantWords; ++word) {
      questions += std::string(9, 'q') + (word + 1 < kMaxVariantWords ? " " : "#");
    }
  }
  // The cut can fall on a separator: at 100 bytes the last one is the blank after the tenth word,
  // and at 3000 it is the closing "#". Turning it into a letter keeps the length exact.
  questions.resize(questionBytes);
  // Neither an empty last word nor an empty last question.
  if (questions.back() == ' ' || questions.back() == '#') questions.back() = 'q';
  // The 1 is the "#" after the answer: 10000 bytes with 100 of questions leave 9899 for the
  // answer.
  return draftOf(std::string(bytes - questionBytes - 1, 'a') + "#" + questions);
}

// Empty parts are dropped and the first part left is the answer. So "a##b#" is written back as
// "a#b", and in "#q1#q2" the answer is q1, not an empty text.
TEST(RecordDraft, SplitsAndJoinsAsTheBaseIsRead) {
  struct Case {
    const char* line;
    const char* answer;
    std::vector<const char*> variants;
    const char* joined;  // the text written back for the record
  } cases[] = {
      {"Привет.#Привет#Здравствуй",
       "Привет.",
       {"Привет", "Здравствуй"},
       "Привет.#Привет#Здравствуй"},
      {"Ответ", "Ответ", {}, "Ответ"},
      {"a##b#", "a", {"b"}, "a#b"},
      {"#q1#q2", "q1", {"q2"}, "q1#q2"},
      {"", "", {}, ""},
      {"_ZAPYSK_C:/Игры/x.exe#игра",
       "_ZAPYSK_C:/Игры/x.exe",
       {"игра"},
       "_ZAPYSK_C:/Игры/x.exe#игра"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const RecordDraft draft = draftOf(cp(c.line));
    EXPECT_EQ(utf8(draft.answer), c.answer);
    std::vector<std::string> variants;
    for (const std::string& v : draft.variants) variants.push_back(utf8(v));
    // Converted to strings first, because comparing const char* elements would compare addresses
    // and not text.
    EXPECT_EQ(variants, std::vector<std::string>(c.variants.begin(), c.variants.end()));
    EXPECT_EQ(utf8(recordTextOf(draft)), c.joined);
  }
}

// Most limits are tested on both sides, the largest accepted size and one more, so that a limit
// moved by one shows up. Sizes count bytes of the stored single-byte text, not of the UTF-8 in
// this source.
TEST(RecordDraft, RefusesWhatWouldNotReadBackWhole) {
  // The hyphens don't split it, so it counts as one word; a comma does, which is why the long run
  // of letters after «привет,» is accepted.
  const std::string longWord = "раз-два-три-четыре-пять";  // 23 letters
  struct Case {
    const char* what;
    RecordDraft draft;
    // Whether the user means the answer as a command. Both mismatches are refused: "_exit_" with
    // false gives unmeantDirective, and «Время» with true gives notDirective.
    bool directive;
    DraftFault fault;
    const char* inMessage;  // a piece of the message, UTF-8
  } cases[] = {
      {"fine",
       {cp("Жираф — животное."), {cp("Кто такой жираф?"), cp("жираф")}},
       false,
       DraftFault::none,
       ""},
      {"empty answer", {"", {cp("вопрос")}}, false, DraftFault::emptyAnswer, "Ответ пуст"},
      {"hash in the answer",
       {cp("Птица # из Австралии"), {cp("кукабарра")}},
       false,
       DraftFault::hash,
       "В ответе знак «#»"},
      {"hash in a variant",
       {cp("Да."), {cp("ну"), cp("а # б")}},
       false,
       DraftFault::hash,
       "В вопросе 2 знак «#»"},
      {"line break",
       {cp("две\nстроки"), {cp("в")}},
       false,
       DraftFault::lineBreak,
       "перевод строки"},
      {"carriage return",
       {cp("Да."), {cp("в\rв")}},
       false,
       DraftFault::lineBreak,
       "В вопросе 1 перевод строки"},
      {"control byte",
       {std::string("a\x01") + "b", {cp("в")}},
       false,
       DraftFault::controlByte,
       "код 1"},
      {"21 variants",
       {cp("Да."), std::vector<std::string>(21, cp("в"))},
       false,
       DraftFault::tooManyVariants,
       "21 вопросов"},
      {"20 variants",
       {cp("Да."), std::vector<std::string>(20, cp("в"))},
       false,
       DraftFault::none,
       ""},
      {"21 words",
       {cp("Да."), {cp("а б в г д е ж з и к л м н о п р с т у ф х")}},
       false,
       DraftFault::tooManyWords,
       "В вопросе 1 21 слов"},
      {"20 words with a doubled blank",
       {cp("Да."), {cp("а б в г д е ж з и к л м н о п р с т  у")}},
       false,
       DraftFault::none,
       ""},
      {"word of 23 bytes",
       {cp("Да."), {cp("считай " + longWord)}},
       false,
       DraftFault::wordTooLong,
       "(в нём 23)"},
      {"long word cut by its comma anyway",
       {cp("Да."), {cp("привет,аааааааааааааааааааааааааааааа")}},
       false,
       DraftFault::none,
       ""},
      {"400 bytes, longer than the line of old readers",
       {std::string(396, 'a'), {"bbb"}},
       false,
       DraftFault::none,
       ""},
      {"a taught answer of 2999 characters and a question of 2999",
       draftOfSize(2999 + 1 + 2999, 2999), false, DraftFault::none, ""},
      {"10000 bytes", draftOfSize(10000, 100), false, DraftFault::tooLong, "на 1 знаков"},
      {"9999 bytes", draftOfSize(9999, 100), false, DraftFault::none, ""},
      {"questions of 3000 bytes", draftOfSize(4000, 3000), false, DraftFault::questionsTooLong,
       "на 1 знаков (в них 3000 со знаками «#»"},
      {"questions of 2999 bytes", draftOfSize(4000, 2999), false, DraftFault::none, ""},
      {"answer of blanks only",
       {"   ", {cp("вопрос")}},
       false,
       DraftFault::blankAnswer,
       "В ответе одни пробелы"},
      {"answer of one blank", {" ", {cp("вопрос")}}, false, DraftFault::blankAnswer, "пробелы"},
      {"answer with blanks around it", {cp(" Да "), {cp("вопрос")}}, false, DraftFault::none, ""},
      {"no question", {cp("Да."), {}}, false, DraftFault::noQuestion, "Нет ни одного вопроса"},
      {"questions of blanks only",
       {cp("Да."), {" ", "  "}},
       false,
       DraftFault::noQuestion,
       "Впишите хотя бы один вопрос"},
      {"command without a question",
       {"_TIME_", {}},
       true,
       DraftFault::noQuestion,
       "Нет ни одного вопроса"},
      {"tab in a question",
       {cp("Да."), {cp("как\tдела")}},
       false,
       DraftFault::controlByte,
       "В вопросе 1 есть управляющий символ (код 9)"},
      {"doubled and trailing blanks only hint",
       {cp("Да."), {cp("как  дела"), cp("привет ")}},
       false,
       DraftFault::none,
       ""},
      {"plain answer that is a command",
       {"_exit_", {cp("пока")}},
       false,
       DraftFault::unmeantDirective,
       "примет за команду «_exit_»"},
      {"launch meant", {cp("_ZAPYSK_C:/Игры/x.exe"), {cp("игра")}}, true, DraftFault::none, ""},
      {"lower-case launch prefix is plain text",
       {"_zapysk_x", {cp("в")}},
       false,
       DraftFault::none,
       ""},
      {"command that is not one",
       {cp("Время"), {cp("который час")}},
       true,
       DraftFault::notDirective,
       "Это не команда"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DraftCheck check = checkDraft(c.draft, c.directive);
    EXPECT_EQ(check.fault, c.fault) << utf8(check.message);
    // An accepted draft has no message and a refused one has to say something.
    EXPECT_EQ(check.ok(), check.message.empty());
    // An empty piece is found in any text, so for accepted drafts this line proves nothing and the
    // one above does the work.
    EXPECT_NE(utf8(check.message).find(c.inMessage), std::string::npos) << utf8(check.message);
  }
}

TEST(RecordDraft, EveryAcceptedDraftIsReadBackAsTheSameRecord) {
  // What the rules let through is what a start on that line gives back.
  const RecordDraft drafts[] = {
      {cp("Жираф — животное."), {cp("Кто такой жираф?"), cp("жираф")}},
      {std::string(395, 'a'), {"bbb"}},
      {cp("Да."), {cp("а  б"), " ", cp("в г")}},
      draftOfSize(9999, 100),
      draftOfSize(9999, 2999),
      draftOfSize(2999 + 1 + 2999, 2999),
  };
  for (const RecordDraft& draft : drafts) {
    ASSERT_TRUE(checkDraft(draft, false).ok());
    // A fresh state for each draft, so nothing parsed from the one before can make this one pass.
    ChatState state;
    // The reader starts with the whole record line in answers; parseRecords then splits it in
    // place, leaving the answer alone there and the questions in the variants.
    state.answers.assign(1, recordTextOf(draft));
    state.recordCount = 1;
    parseRecords(&state);
    EXPECT_EQ(state.answers[0], draft.answer);
    EXPECT_EQ(recordTextAt(state, 0), recordTextOf(draft));
    // Splitting has to undo joining exactly, including the doubled blank and the question of one
    // blank in the third draft.
    EXPECT_EQ(draftOf(recordTextOf(draft)), draft);
    EXPECT_EQ(state.variantCounts[0], static_cast<int>(draft.variants.size()));
  }
}

// The limits are the reader's own: a line of the base at the limits comes
// back whole at the next start, and one byte more, refused by the rules,
// would come back cut.
class RecordLimitsTest : public ProgramFolderTest {
 protected:
  // The record a start reads from a base holding text alone.
  std::string readBack(const std::string& text) {
    // The "!" opens the record. The text goes in as it is, past the rules, so the reader also
    // meets sizes the editor would refuse.
    writeFile("Baza.bzk", "!" + text);
    restart();
    // A text that came back as no record or as several gives a marker that can't equal the text,
    // and index 0 is not read when there is nothing there.
    return state.recordCount == 1 ? recordTextAt(state, 0) : std::string("<not one record>");
  }
};

TEST_F(RecordLimitsTest, ARecordAtTheLimitsIsReadBackWholeAndOneByteMoreIsNot) {
  start();
  struct Case {
    const char* what;
    RecordDraft draft;
    DraftFault fault;
  } cases[] = {
      {"record text of 9999 bytes", draftOfSize(9999, 100), DraftFault::none},
      {"record text of 10000 bytes", draftOfSize(10000, 100), DraftFault::tooLong},
      {"questions of 2999 bytes", draftOfSize(4000, 2999), DraftFault::none},
      {"questions of 3000 bytes", draftOfSize(4000, 3000), DraftFault::questionsTooLong},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(checkDraft(c.draft, false).fault, c.fault);
    const std::string text = recordTextOf(c.draft);
    // Works in both directions: 9999 bytes must come back equal, and 10000 must come back
    // different. If the reader took more than the rules allow, this would fail too.
    EXPECT_EQ(readBack(text) == text, c.fault == DraftFault::none);
  }
}

TEST_F(RecordLimitsTest, ARecordTaughtWithTheLongestAnswerCanBeChangedAndSaved) {
  start();
  // Nothing in the base matches this phrase, so the program asks to be taught and takes the next
  // input as the answer.
  say("что такое длинный ответ");
  // The longest phrase the input box takes; teaching adds its full stop.
  const std::string typed(kMaxPhraseBytes, 'a');
  say(typed);
  restart();
  ASSERT_EQ(state.recordCount, 1);
  // Compared by its beginning, since the stored answer is longer than what was typed by the added
  // full stop.
  ASSERT_TRUE(state.answers[0].starts_with(typed)) << "taught and read back whole";

  KnowledgeEditor editor(&state);
  editor.open();
  ASSERT_EQ(editor.records().size(), 1u);
  RecordDraft draft = editor.draft(0);
  // Replaces the last character and adds none, so the record stays at its full length while its
  // text really changes.
  draft.answer.back() = 'b';
  const EditResult result = editor.replace(0, draft, false);
  EXPECT_TRUE(result.saved) << utf8(result.message);

  // Reading the base again shows that the change reached the file and not just the memory.
  restart();
  ASSERT_EQ(state.recordCount, 1);
  EXPECT_EQ(recordTextAt(state, 0), recordTextOf(draft));
}

// CR LF, LF and a lone CR each end a line, blanks at both ends are trimmed and lines left empty
// are dropped. A tab is kept on purpose of the rules: checkDraft refuses it as a control byte with
// code 9, which trimming would hide.
TEST(RecordDraft, FormFieldsMakeOneTrimmedQuestionALine) {
  struct Case {
    const char* what;
    const char* questions;
    std::vector<const char*> variants;
  } cases[] = {
      {"one a line, CR LF", "как дела\r\nкак ты", {"как дела", "как ты"}},
      {"LF and a lone CR", "раз\nдва\rтри", {"раз", "два", "три"}},
      {"blanks at the ends", "  как дела \n привет", {"как дела", "привет"}},
      {"doubled blanks inside stay", "как  дела", {"как  дела"}},
      {"blank and empty lines", "\r\n   \n\nжираф\n \r\n", {"жираф"}},
      {"nothing", "", {}},
      {"blanks only", "   ", {}},
      {"a tab is no blank", "\tжираф\t", {"\tжираф\t"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RecordDraft draft = draftOfForm(cp(" Ответ "), cp(c.questions));
    EXPECT_EQ(draft.answer, cp(" Ответ ")) << "the answer is taken as typed";
    std::vector<std::string> variants;
    for (const std::string& v : draft.variants) variants.push_back(utf8(v));
    EXPECT_EQ(variants, std::vector<std::string>(c.variants.begin(), c.variants.end()));
  }
}

// The hint names the questions by number, counted from 1, and gathers those with the same trouble:
// doubled blanks in the first, second and fourth give «В вопросах 1, 2 и 4». Doubled blanks in the
// answer bring no hint.
TEST(RecordDraft, BlanksThatMakeEmptyWordsAreHintedAtNotRefused) {
  struct Case {
    const char* what;
    RecordDraft draft;
    std::vector<const char*> inHint;  // pieces of the hint, UTF-8; none: no hint
  } cases[] = {
      {"single blanks", {cp("Да."), {cp("как дела"), cp("привет")}}, {}},
      {"doubled blanks in the answer", {cp("Да,  конечно."), {cp("привет")}}, {}},
      {"doubled blank",
       {cp("Да."), {cp("привет"), cp("как  дела")}},
       {"В вопросе 2 два пробела подряд", "пустое слово", "Уберите лишний пробел."}},
      {"three blanks", {cp("Да."), {cp("как   дела")}}, {"В вопросе 1 два пробела подряд"}},
      {"doubled blanks in three questions",
       {cp("Да."), {cp("а  б"), cp("в  г"), cp("д"), cp("е  ж")}},
       {"В вопросах 1, 2 и 4 два пробела подряд"}},
      {"blank at an end",
       {cp("Да."), {cp("привет "), cp(" пока")}},
       {"В вопросах 1 и 2 пробел с краю"}},
      {"both",
       {cp("Да."), {cp(" а  б")}},
       {"В вопросе 1 два пробела подряд", "В вопросе 1 пробел с краю"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each draft here passes the rules, hint or no hint, so a hint must never turn into a refusal.
    EXPECT_TRUE(checkDraft(c.draft, false).ok());
    const std::string hint = utf8(draftHint(c.draft));
    // No expected pieces means the hint must be empty; without this line a needless hint would
    // pass, as the loop below would have nothing to look for.
    EXPECT_EQ(hint.empty(), c.inHint.empty()) << hint;
    for (const char* piece : c.inHint) EXPECT_NE(hint.find(piece), std::string::npos) << hint;
  }
}

}  // namespace
}  // namespace zorvan::edit
