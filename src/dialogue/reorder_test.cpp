#include "base/reorder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "dialogue/menu.h"
#include "testing/program_folder_fixture.h"
#include "text/marked_lines.h"
#include "text/text_file.h"

namespace zorvan {
namespace {

using testing::cp;
using testing::ProgramFolderTest;
using testing::utf8;

// The plain procedure: after every exchange of a longer entry with the one
// before it, the scan starts again from the end. Slow, but obviously stable.
std::string referenceReorder(std::string_view disk, bool forgetLast) {
  std::vector<std::string> entries = splitMarkedLines(fromDiskText(disk), kWholeLines);
  for (std::string& entry : entries) entry.insert(0, "!");
  if (forgetLast && !entries.empty()) entries.pop_back();
  const int n = static_cast<int>(entries.size());
  int i = n - 1;
  while (i > 0) {
    if (entries[i].size() > entries[i - 1].size()) {
      std::swap(entries[i], entries[i - 1]);
      i = n - 1;
    } else {
      --i;
    }
  }
  std::string text;
  for (int k = 0; k < n; ++k) text += (k > 0 ? "\n" : "") + entries[k];
  return toDiskText(text);
}

class ReorderTest : public ProgramFolderTest {
 protected:
  // Writes the base, starts the program and chooses "Упорядочить базу".
  std::string reorderFromMenu(std::string_view base) {
    writeFile("Baza.bzk", base);
    start();
    command(kCommandReorder);
    return readFile("Baza.bzk");
  }

  // Teaches "Здравствуй." as the answer to "Привет.".
  void teach() {
    say("привет");
    say("здравствуй");
  }

  bool temporaryFilesLeft() const {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (entry.path().extension() == ".tmp") return true;
    }
    return false;
  }
};

TEST_F(ReorderTest, WritesRecordsLongestFirstOnePerLine) {
  struct Case {
    const char* what;
    std::string base;
    std::string expected;
  } cases[] = {
      {"longest first", "!a#b\r\n!ccc#d\r\n!ee#f", "!ccc#d\r\n!ee#f\r\n!a#b"},
      {"equal lengths keep their order", "!bb#1\r\n!c\r\n!aa#2\r\n!dd#3\r\n!eeeee",
       "!eeeee\r\n!bb#1\r\n!aa#2\r\n!dd#3\r\n!c"},
      {"leading line break dropped", "\r\n!a#b\r\n!ccc#d", "!ccc#d\r\n!a#b"},
      {"trailing line break dropped", "!a#b\r\n!ccc#d\r\n", "!ccc#d\r\n!a#b"},
      {"any marker becomes !", "?a#b\r\n*ccc#d\r\nXee#f", "!ccc#d\r\n!ee#f\r\n!a#b"},
      {"blank lines and indents skipped", "  !a\r\n\r\n\t!bb\r\n \r\n", "!bb\r\n!a"},
      {"lone LF ends a line too", "!a\n!bb", "!bb\r\n!a"},
      {"record without question part", "!a#b\r\n!", "!a#b\r\n!"},
      {"Cyrillic counts one byte a letter", cp("!Да.#Ну\r\n!Хорошо.#Как дела?\r\n!Нет.#Ах"),
       cp("!Хорошо.#Как дела?\r\n!Нет.#Ах\r\n!Да.#Ну")},
      {"line past 400 bytes kept whole", "!a\r\n!" + std::string(450, 'x') + "#q",
       "!" + std::string(450, 'x') + "#q\r\n!a"},
      {"empty file stays empty", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(reorderFromMenu(c.base), c.expected);
    EXPECT_EQ(state.baseReordered, 1);
  }
}

TEST_F(ReorderTest, SecondReorderChangesNothing) {
  const std::string once = reorderFromMenu("\r\n!a#b\r\n?ccc#d\r\n!ee#f\r\n!gg#h\r\n");
  command(kCommandReorder);
  EXPECT_EQ(readFile("Baza.bzk"), once);
}

TEST_F(ReorderTest, MatchesThePlainProcedureOnRandomFiles) {
  std::mt19937 random(20240611);
  const std::string markers = "!?*A";
  const std::string letters = "ab# ";
  const std::vector<std::string> breaks = {"\r\n", "\n", "\r\n\r\n", "\r\n \t"};
  for (int round = 0; round < 60; ++round) {
    std::string base;
    const int lines = static_cast<int>(random() % 40);
    for (int i = 0; i < lines; ++i) {
      if (i > 0 || random() % 4 == 0) base += breaks[random() % breaks.size()];
      base += markers[random() % markers.size()];
      // Few lengths, so that many records tie.
      for (int k = static_cast<int>(random() % 5); k > 0; --k) base += letters[random() % 4];
    }
    SCOPED_TRACE(base);
    writeFile("Baza.bzk", base);
    start();
    const bool forgetLast = round % 2 == 1;
    state.forgetLastRecord = forgetLast ? 1 : 0;
    // As after a teaching: the record taught last is the file's last line.
    const std::vector<std::string> read = splitMarkedLines(fromDiskText(base), kWholeLines);
    if (!read.empty()) state.lastAppendedRecord = read.back();
    reorderKnowledgeBase(&state, state);
    EXPECT_EQ(readFile("Baza.bzk"), referenceReorder(base, forgetLast));
  }
}

TEST_F(ReorderTest, KeepsEveryLinePastTheRecordsHeldInMemory) {
  // Record i is "r<i>" padded to a length that cycles, so the stable order is
  // known without sorting: longest length first, file order within it.
  const int count = kMaxRecords + 123;
  const auto record = [](int i) {
    std::string text = "r" + std::to_string(i);
    return text + std::string(static_cast<std::size_t>(i % 7) * 3, 'x');
  };
  std::string base;
  for (int i = 0; i < count; ++i) base += (i > 0 ? "\r\n!" : "!") + record(i);
  std::vector<std::pair<std::size_t, int>> order;
  for (int i = 0; i < count; ++i) order.emplace_back(record(i).size(), i);
  std::stable_sort(order.begin(), order.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  std::string expected;
  for (std::size_t k = 0; k < order.size(); ++k) {
    expected += (k > 0 ? "\r\n!" : "!") + record(order[k].second);
  }

  EXPECT_EQ(reorderFromMenu(base), expected);
  EXPECT_EQ(state.recordCount, kMaxRecords);
}

TEST_F(ReorderTest, LeavesMemoryAsItWasUntilTheNextStart) {
  writeFile("Baza.bzk", cp("!Да.#Ну\r\n!Хорошо.#Как дела?"));
  start();
  const ChatState before = state;
  platform.calls.clear();
  command(kCommandReorder);
  EXPECT_EQ(readFile("Baza.bzk"), cp("!Хорошо.#Как дела?\r\n!Да.#Ну"));
  EXPECT_EQ(state.recordCount, before.recordCount);
  EXPECT_EQ(state.answers, before.answers);
  EXPECT_EQ(state.questions, before.questions);
  EXPECT_EQ(state.variantWords, before.variantWords);
  EXPECT_EQ(state.displayText, "");
  // The dialog changes in its status line alone.
  EXPECT_EQ(platform.calls, (std::vector<std::string>{"read", "refresh"}));
  EXPECT_EQ(utf8(platform.statusLine), " База упорядочена: 2 записи.");
  EXPECT_EQ(platform.pane, "");

  restart();
  EXPECT_EQ(state.answers, (std::vector<std::string>{cp("Хорошо."), cp("Да.")}));
}

TEST_F(ReorderTest, MissingOrUnreadableBaseIsLeftAlone) {
  start();
  command(kCommandReorder);
  EXPECT_FALSE(fileExists("Baza.bzk"));

  std::filesystem::create_directory(folder / "Baza.bzk");
  command(kCommandReorder);
  EXPECT_TRUE(std::filesystem::is_directory(folder / "Baza.bzk"));
  EXPECT_EQ(state.baseReordered, 1);
}

TEST_F(ReorderTest, ShutDownReordersOnlyAfterARunWithTeaching) {
  const std::string base = cp("!Да.#Ну\r\n?Хорошо.#Как дела?\r\n");
  writeFile("Baza.bzk", base);
  start();
  say("как дела");
  stop();
  EXPECT_EQ(readFile("Baza.bzk"), base);

  start();
  teach();
  // A forget in between does not stop the reorder at shut-down.
  command(kCommandForget);
  writeFile("Baza.bzk", readFile("Baza.bzk") + cp("\r\n!Самая длинная строка.#Вопрос"));
  stop();
  EXPECT_EQ(readFile("Baza.bzk"),
            cp("!Самая длинная строка.#Вопрос\r\n!Хорошо.#Как дела?\r\n!Да.#Ну"));
}

TEST_F(ReorderTest, InterruptedRewriteLeavesThePreviousBase) {
  struct Case {
    const char* what;
    bool teachFirst;
    std::function<void()> run;
  } cases[] = {
      {"menu reorder", false, [this] { command(kCommandReorder); }},
      {"forget", true, [this] { command(kCommandForget); }},
      {"shut-down", true, [this] { stop(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile("Baza.bzk", cp("!Да.#Ну\r\n!Хорошо.#Как дела?\r\n"));
    start();
    if (c.teachFirst) teach();
    const std::string before = readFile("Baza.bzk");
    faults.failWritesAfterBytes(5);
    c.run();
    faults.clearWriteFaults();
    EXPECT_EQ(readFile("Baza.bzk"), before);
    EXPECT_FALSE(temporaryFilesLeft());
  }
}

TEST_F(ReorderTest, ABaseBeyondTheLimitsIsLeftWhole) {
  // Four records of 5 bytes on disk with their line breaks, 20 bytes in all.
  const std::string base = "!a#b\r\n!cc\r\n!d\r\n!eeeee";
  const std::string reordered = "!eeeee\r\n!a#b\r\n!cc\r\n!d";
  struct Case {
    const char* what;
    std::string base;
    ReorderLimits limits;
    ReorderResult result;
  } cases[] = {
      {"at both limits", base, {base.size(), 4}, ReorderResult::done},
      {"one byte over", base, {base.size() - 1, 4}, ReorderResult::tooLarge},
      {"one record over", base, {base.size(), 3}, ReorderResult::tooLarge},
      // Blank lines and indents count towards the size on disk.
      {"white space over", "\r\n\r\n   " + base, {base.size() + 6, 4}, ReorderResult::tooLarge},
      {"one line longer than the file may be",
       "!" + std::string(40, 'x'),
       {20, 4},
       ReorderResult::tooLarge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile("Baza.bzk", c.base);
    start();
    state.baseReordered = 0;
    EXPECT_EQ(reorderKnowledgeBase(&state, state, c.limits), c.result);
    EXPECT_EQ(state.baseReordered, 1);
    EXPECT_EQ(readFile("Baza.bzk"), c.result == ReorderResult::done ? reordered : c.base);
    EXPECT_FALSE(temporaryFilesLeft());
    stop();
  }
}

// A base far past what reordering takes into memory (a few megabytes of
// zeros here, sparse on disk, as such files come in archives): the menu says
// so in the status line, and neither the menu, nor forgetting, nor closing
// changes a byte of it.
TEST_F(ReorderTest, AHugeBaseIsNeverRewrittenAndTheMenuSaysSo) {
  const std::uintmax_t size = ReorderLimits{}.fileBytes + 1;
  writeFile("Baza.bzk", "");
  std::filesystem::resize_file(folder / "Baza.bzk", size);
  start();
  teach();
  const std::string taught = readFile("Baza.bzk");
  ASSERT_GT(taught.size(), size) << "the teaching was appended";

  platform.calls.clear();
  command(kCommandReorder);
  EXPECT_EQ(platform.count("refresh"), 1);
  EXPECT_EQ(utf8(platform.statusLine),
            " Моя база слишком велика, упорядочить её я не могу: оставляю как есть.");
  EXPECT_EQ(state.statusText, "");
  EXPECT_EQ(state.displayText.find(cp("велика")), std::string::npos) << "not in the pane";
  EXPECT_EQ(readFile("Baza.bzk"), taught);

  say("пока");
  say("до встречи");
  command(kCommandForget);
  EXPECT_EQ(lastPaneLine(), " Гомбрик:  Не могу забыть: мою базу сейчас не получается переписать.");
  const std::string twice = readFile("Baza.bzk");
  stop();
  EXPECT_EQ(readFile("Baza.bzk"), twice);
  EXPECT_FALSE(temporaryFilesLeft());
}

// A base the menu leaves as it is for a reason other than its size: the
// status line says why, the pane stays the conversation, and the file keeps
// every byte. Teaching still appends its record there, and forgetting it
// says why it cannot.
TEST_F(ReorderTest, TheMenuAndForgettingSayWhyTheBaseIsLeftAsItIs) {
  const std::string base = "!a#b\r\n!ccc#d";
  struct Case {
    const char* what;
    std::function<void()> fault;
    BaseFault why;
  } cases[] = {
      {"a folder that lets no lock file be made", [this] { faults.failFileCreation(); },
       BaseFault::noLock},
      {"a lock file, but no temporary file",
       [this] {
         writeFile("Baza.bzk.lock", "");
         faults.failFileCreation();
       },
       BaseFault::noSafeRewrite},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(folder / "Baza.bzk.lock");
    writeFile("Baza.bzk", base);
    start();
    const std::string pane = state.displayText;
    c.fault();
    platform.calls.clear();
    command(kCommandReorder);
    faults.clearWriteFaults();
    EXPECT_EQ(platform.count("refresh"), 1);
    EXPECT_EQ(platform.statusLine, " " + std::string(baseFaultText(c.why)));
    EXPECT_EQ(state.statusText, "");
    EXPECT_EQ(state.displayText, pane);
    EXPECT_EQ(readFile("Baza.bzk"), base);

    c.fault();
    teach();
    EXPECT_EQ(lastPaneLine(), " Гомбрик:  Понятно... Запомнил...");
    const std::string taught = base + cp("\r\n!Здравствуй.#Привет.");
    EXPECT_EQ(readFile("Baza.bzk"), taught);
    platform.calls.clear();
    command(kCommandForget);
    EXPECT_EQ(lastPaneLine(),
              " Гомбрик:  Не могу забыть: мою базу сейчас не получается переписать.");
    EXPECT_EQ(platform.statusLine, " " + std::string(baseFaultText(c.why)));
    EXPECT_EQ(readFile("Baza.bzk"), taught);
    faults.clearWriteFaults();
    stop();
  }
}

}  // namespace
}  // namespace zorvan
