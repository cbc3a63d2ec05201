/*
 * Pins down how a line of the base, an answer followed by "#" and its question variants, is split,
 * checked and read back. Cases are written in UTF-8, turned by cp into the one-byte text the rules
 * work on, and turned back by utf8 for comparing. The first test goes from a line to a draft and
 * back, the second runs checkDraft on drafts at and just past its limits, and the third feeds
 * accepted drafts to parseRecords, so that the checker and the reader of the base are held to the
 * same rules.
 */
#include "edit/record_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/knowledge_base.h"
#include "testing/program_folder_fixture.h"

namespace zorvan::edit {
namespace {

using testing::cp;
using testing::utf8;

// Empty pieces are dropped wherever they stand, and the first piece left is the answer: "a##b#"
// gives answer a and variant b, "#q1#q2" gives answer q1 and variant q2. The joined text can
// therefore be shorter than the line it came from.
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
    // The expected pointers become strings first, as comparing const char* values would compare
    // addresses.
    EXPECT_EQ(variants, std::vector<std::string>(c.variants.begin(), c.variants.end()));
    EXPECT_EQ(utf8(recordTextOf(draft)), c.joined);
  }
}

// The length limit counts the whole line with its "#" signs: 396 + 1 + 3 = 400 bytes is refused as
// one too many, 395 + 1 + 3 = 399 passes. The control byte's literal is cut in two because "\x01b"
// would be read as one longer hex escape.
TEST(RecordDraft, RefusesWhatWouldNotReadBackWhole) {
  const std::string longWord = "раз-два-три-четыре-пять";  // 23 letters
  struct Case {
    const char* what;
    RecordDraft draft;
    // Whether the answer is meant as a command. A mismatch is refused both ways: a command not
    // meant as one, and plain text declared to be one.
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
      {"400 bytes", {std::string(396, 'a'), {"bbb"}}, false, DraftFault::tooLong, "на 1 знаков"},
      {"399 bytes", {std::string(395, 'a'), {"bbb"}}, false, DraftFault::none, ""},
      {"3000 characters",
       {std::string(3000, 'a'), {"b"}},
       false,
       DraftFault::tooLong,
       "в ней 3002"},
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
    EXPECT_EQ(check.ok(), check.message.empty());
    // An empty inMessage is found in whatever message there is, so for accepted drafts it is the
    // check above that demands an empty message.
    EXPECT_NE(utf8(check.message).find(c.inMessage), std::string::npos) << utf8(check.message);
  }
}

TEST(RecordDraft, EveryAcceptedDraftIsReadBackAsTheSameRecord) {
  // What the rules let through is what a start on that line gives back.
  const RecordDraft drafts[] = {
      {cp("Жираф — животное."), {cp("Кто такой жираф?"), cp("жираф")}},
      {std::string(395, 'a'), {"bbb"}},
      {cp("Да."), {cp("а  б"), " ", cp("в г")}},
  };
  for (const RecordDraft& draft : drafts) {
    ASSERT_TRUE(checkDraft(draft, false).ok());
    ChatState state;
    // The whole line goes into answers; parseRecords then leaves just the answer there, which the
    // first check below relies on.
    state.answers.assign(1, recordTextOf(draft));
    state.recordCount = 1;
    parseRecords(&state);
    EXPECT_EQ(state.answers[0], draft.answer);
    EXPECT_EQ(draftOf(recordTextOf(draft)), draft);
    // The blank variant " " of the third draft counts as well, since it is not an empty piece:
    // that record has 3 variants.
    EXPECT_EQ(state.variantCounts[0], static_cast<int>(draft.variants.size()));
  }
}

}  // namespace
}  // namespace zorvan::edit
