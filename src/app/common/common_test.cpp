#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/common/launch_path.h"
#include "app/common/phrase_recall.h"

namespace zorvan {
namespace {

TEST(PhraseRecallTest, WalksBackAndForthAndRestoresTheDraft) {
  PhraseRecall recall;
  EXPECT_FALSE(recall.older("draft"));
  for (const char* phrase : {"one", "two", "", "two", "three"}) recall.remember(phrase);
  EXPECT_EQ(recall.size(), 3u) << "empty phrases and a repeat of the newest are kept once";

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
  EXPECT_EQ(recall.older("x"), "one");
  EXPECT_EQ(recall.older("one"), "two");
}

TEST(LaunchPathTest, RefusesWhatTheBaseCannotStore) {
  struct Case {
    std::string path;
    bool storable;
  };
  const std::vector<Case> cases = {
      {"/usr/bin/xterm", true},      {"C:\\Игры\\игра.exe", true},
      {"/home/ann/what?.txt", true}, {"/home/ann/№ 5 «кавычки».txt", true},
      {"/home/ann/#1.txt", false},   {"/home/ann/café.txt", false},
      {"/home/ann/中文", false},     {"/home/ann/a\nb", false},
      {"/home/ann/\xff", false},
  };
  for (const Case& c : cases) EXPECT_EQ(isStorableLaunchPath(c.path), c.storable) << c.path;
}

}  // namespace
}  // namespace zorvan
