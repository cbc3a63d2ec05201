/*
 * Checks two helpers the front ends share: walking back through phrases already sent, and deciding
 * where a launch directive's file lies. The recall tests drive one object through a sequence of
 * calls, so each expectation depends on the calls before it. The path tests run from tables. For
 * the folder rules, a directive goes through the real launchFromAnswer into a fake platform, which
 * notes the resolved folder and file instead of starting anything.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/common/launch_path.h"
#include "app/common/phrase_recall.h"
#include "reply/answer.h"
#include "testing/fake_platform.h"
#include "text/cp1251.h"

namespace zorvan {
namespace {

TEST(PhraseRecallTest, WalksBackAndForthAndRestoresTheDraft) {
  PhraseRecall recall;
  // With nothing remembered there is nowhere to walk, so the text passed in must not become a
  // draft.
  EXPECT_FALSE(recall.older("draft"));
  for (const char* phrase : {"one", "two", "", "two", "three"}) recall.remember(phrase);
  EXPECT_EQ(recall.size(), 3u) << "empty phrases and a repeat of the newest are kept once";

  // The argument is the text now in the input line. Only the call that starts the walk has its
  // text kept as the draft: the later calls pass "three", "two" and "one", yet "half typed" is
  // what comes back at the end.
  EXPECT_EQ(recall.older("half typed"), "three");
  EXPECT_EQ(recall.older("three"), "two");
  EXPECT_EQ(recall.older("two"), "one");
  EXPECT_FALSE(recall.older("one")) << "the oldest stays";
  EXPECT_EQ(recall.newer(), "two");
  EXPECT_EQ(recall.newer(), "three");
  EXPECT_EQ(recall.newer(), "half typed") << "the draft comes back after the newest";
  EXPECT_FALSE(recall.newer());
  EXPECT_FALSE(recall.walking());
}

TEST(PhraseRecallTest, SendingEndsTheWalk) {
  PhraseRecall recall;
  recall.remember("one");
  recall.remember("two");
  EXPECT_EQ(recall.older(""), "two");
  EXPECT_EQ(recall.older(""), "one");
  recall.remember("one");  // sent again: newest now, walk from the bottom
  // Had the walk gone on from the oldest phrase, this call would have found nothing older.
  EXPECT_EQ(recall.older("x"), "one");
  EXPECT_EQ(recall.older("one"), "two");
}

TEST(LaunchPathTest, RefusesWhatTheBaseCannotStore) {
  struct Case {
    std::string path;
    bool storable;
  };
  // The refused paths hold "#", which parts answer from question in a record, a line feed,
  // characters outside Windows-1251 or broken UTF-8. The last two give their byte counts, 10 for
  // the folder plus 3 or 2, because a plain literal would be cut at the NUL.
  const std::vector<Case> cases = {
      {"/usr/bin/xterm", true},
      {"C:\\Игры\\игра.exe", true},
      {"/home/ann/what?.txt", true},
      {"/home/ann/№ 5 «кавычки».txt", true},
      {"/home/ann/#1.txt", false},
      {"/home/ann/café.txt", false},
      {"/home/ann/中文", false},
      {"/home/ann/a\nb", false},
      {"/home/ann/\xff", false},
      // An overlong form of NUL, and NUL itself: the stored path would end there.
      {std::string("/home/ann/\xC0\x80x", 13), false},
      {std::string("/home/ann/\0x", 12), false},
  };
  for (const Case& c : cases) EXPECT_EQ(isStorableLaunchPath(c.path), c.storable) << c.path;
}

// Where the file of a launch directive is looked for: the directive as it is
// stored in the base (Windows-1251, "\\" or "/"), split by the dialogue, then
// the folder placed as each system places it.
TEST(LaunchPathTest, ARelativeFolderLiesInTheProgramFolder) {
  // Records where the launch would look.
  class Launcher : public testing::FakePlatform {
   public:
    Launcher(std::string programFolder, PathStyle style)
        : programFolder_(std::move(programFolder)), style_(style) {}
    bool launchFile(const std::string& file, const std::string& folder) override {
      // The folder goes to launchFolder as the dialogue split it off; only the file name needs
      // converting here to match the UTF-8 table.
      looked = launchFolder(folder, programFolder_, style_) + " | " + cp1251ToUtf8(file);
      return true;
    }
    std::string looked;

   private:
    std::string programFolder_;
    PathStyle style_;
  };
  constexpr PathStyle posix = PathStyle::posix;
  constexpr PathStyle windows = PathStyle::windows;
  struct Case {
    const char* answer;  // UTF-8 here; Windows-1251 in the base
    const char* programFolder;
    PathStyle style;
    const char* looked;  // folder | file
  };
  // Dots are kept, not resolved. A Windows path with a leading separator but no drive takes the
  // root of the program folder, so "\Tools" under "C:/Игры/Зорван" gives "C:/Tools". A bare name
  // yields an empty folder.
  const Case cases[] = {
      {"_ZAPYSK_./x", "/opt/Зорван", posix, "/opt/Зорван/. | x"},
      {"_ZAPYSK_sub/x", "/opt/Зорван", posix, "/opt/Зорван/sub | x"},
      {"_ZAPYSK_./игры/x", "/opt/Зорван", posix, "/opt/Зорван/./игры | x"},
      {"_ZAPYSK_../x", "/opt/Зорван", posix, "/opt/Зорван/.. | x"},
      {"_ZAPYSK_.\\x", "/opt/Зорван", posix, "/opt/Зорван/. | x"},
      {"_ZAPYSK_sub\\x", "/opt/Зорван", posix, "/opt/Зорван/sub | x"},
      {"_ZAPYSK_./x", "", posix, "/. | x"},  // a program in the root folder
      {"_ZAPYSK_/usr/bin/xterm", "/opt/Зорван", posix, "/usr/bin | xterm"},
      {"_ZAPYSK_/x", "/opt/Зорван", posix, "/ | x"},
      {"_ZAPYSK_xterm", "/opt/Зорван", posix, " | xterm"},  // a bare name: PATH
      {"_ZAPYSK_.\\x.exe", "C:/Игры/Зорван", windows, "C:/Игры/Зорван/. | x.exe"},
      {"_ZAPYSK_sub\\x.exe", "C:/Игры/Зорван", windows, "C:/Игры/Зорван/sub | x.exe"},
      {"_ZAPYSK_sub\\глубже\\x.exe", "C:/Игры/Зорван", windows,
       "C:/Игры/Зорван/sub/глубже | x.exe"},
      {"_ZAPYSK_..\\x.exe", "C:/Игры/Зорван", windows, "C:/Игры/Зорван/.. | x.exe"},
      {"_ZAPYSK_./x.exe", "C:/Игры/Зорван", windows, "C:/Игры/Зорван/. | x.exe"},
      {"_ZAPYSK_\\Tools\\x.exe", "C:/Игры/Зорван", windows, "C:/Tools | x.exe"},
      {"_ZAPYSK_\\Tools\\x.exe", "//server/share/Зорван", windows, "//server/share/Tools | x.exe"},
      {"_ZAPYSK_sub\\x.exe", "//server/share/Зорван", windows, "//server/share/Зорван/sub | x.exe"},
      {"_ZAPYSK_D:\\Tools\\x.exe", "C:/Игры/Зорван", windows, "D:/Tools | x.exe"},
      {"_ZAPYSK_D:\\x.exe", "C:/Игры/Зорван", windows, "D:/ | x.exe"},
      {"_ZAPYSK_D:Tools\\x.exe", "C:/Игры/Зорван", windows, "D:Tools | x.exe"},
      {"_ZAPYSK_\\\\server\\share\\x.exe", "C:/Игры/Зорван", windows, "//server/share | x.exe"},
      {"_ZAPYSK_notepad.exe", "C:/Игры/Зорван", windows, " | notepad.exe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.answer) + " in " + c.programFolder);
    Controls state;
    // A new launcher for each case keeps an earlier result from passing for this one: if
    // launchFile is not called, looked stays empty and matches no row.
    Launcher launcher(c.programFolder, c.style);
    launchFromAnswer(&state, &launcher, utf8ToCp1251(c.answer));
    EXPECT_EQ(launcher.looked, c.looked);
  }
}

}  // namespace
}  // namespace zorvan
