#include "app/common/conversation_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/cp1251.h"

namespace zorvan {
namespace {

std::string cp(std::string_view utf8) { return utf8ToCp1251(utf8); }

// One column per byte, as the terminal measures.
LineFit columns(std::size_t width) {
  return [width](std::string_view) { return width; };
}

std::vector<std::string> texts(const std::vector<PaneLine>& lines) {
  std::vector<std::string> out;
  for (const PaneLine& line : lines) out.push_back(cp1251ToUtf8(line.hangUnder + line.text));
  return out;
}

TEST(ConversationViewTest, LabelsAreTheSpeakersAndTheLearningBlocks) {
  const struct {
    const char* line;
    std::size_t length;
  } cases[] = {
      {" Человек:  Привет", 11},
      {" Гомбрик:   Не понял...", 12},
      {" Вопрос:  Как дела?", 10},
      {" Ответ №12:  Хорошо.", 13},
      {" Гомбрик:  ", 0},       // nothing after the label
      {"Гомбрик:  Привет", 0},  // no leading blank
      {" Просто текст без метки", 0},
      {" Очень-очень-длинное-слово: текст", 0},  // too long for a label
      {"", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // One byte a character in the core.
    EXPECT_EQ(labelLength(cp(c.line)), c.length);
  }
}

TEST(ConversationViewTest, ContinuationsHangUnderTheTextAfterTheLabel) {
  // 24 columns: the label " Гомбрик:  " takes 11, so a continuation has 13.
  const std::vector<PaneLine> lines = wrapPaneLines(
      cp(" Гомбрик:  Раз два три четыре пять шесть семь\n Человек:  Да\n"), columns(24));
  EXPECT_EQ(texts(lines),
            (std::vector<std::string>{" Гомбрик:  Раз два три", " Гомбрик:  четыре пять",
                                      " Гомбрик:  шесть семь", " Человек:  Да"}));
  EXPECT_EQ(lines[0].hangUnder, "");
  EXPECT_EQ(lines[1].hangUnder, cp(" Гомбрик:  "));
  EXPECT_EQ(lines[1].text, cp("четыре пять"));

  // Where the label leaves no room beside it, the line wraps from the edge.
  const std::vector<PaneLine> narrow = wrapPaneLines(cp(" Гомбрик:  Раз два"), columns(12));
  for (const PaneLine& line : narrow) EXPECT_EQ(line.hangUnder, "");
}

// Turns of replies that wrap to 1 to 5 lines, with the pane paged every few
// turns as the dialogue does: after every turn, at every width and height,
// the newest line is in view and nothing in view is wider than the pane.
TEST(ConversationViewTest, TheNewestLineIsInViewAfterEveryTurn) {
  for (const std::size_t width : {20u, 27u, 40u, 63u, 80u, 120u, 200u}) {
    for (const std::size_t height : {1u, 3u, 5u, 10u, 24u}) {
      SCOPED_TRACE("width " + std::to_string(width) + ", height " + std::to_string(height));
      ConversationView view;
      view.setLayout(columns(width), height);
      std::string earlier;
      std::string pane;
      for (int turn = 0; turn < 30; ++turn) {
        if (turn % 7 == 6) {  // the pane is paged
          earlier += pane;
          pane.clear();
        }
        pane += cp(" Человек:  Фраза номер ") + std::to_string(turn) + "\n";
        // A reply of about (turn % 5 + 1) lines of this width.
        std::string reply = cp(" Гомбрик:  ");
        while (reply.size() < (turn % 5 + 1) * width - width / 2) reply += cp("слово ");
        reply += "#" + std::to_string(turn);
        pane += reply + "\n";
        view.show(earlier, pane, false);
        const std::vector<PaneLine> shown = view.lines();
        ASSERT_FALSE(shown.empty());
        EXPECT_LE(shown.size(), height);
        EXPECT_TRUE(shown.back().text.ends_with("#" + std::to_string(turn)))
            << "turn " << turn << ": " << cp1251ToUtf8(shown.back().text);
        for (const PaneLine& line : shown)
          EXPECT_LE(line.hangUnder.size() + line.text.size(), width);
        EXPECT_FALSE(view.scrolled());
      }
    }
  }
}

TEST(ConversationViewTest, ThePaneShowsFromItsTopWhileItFits) {
  ConversationView view;
  view.setLayout(columns(40), 5);
  view.show(cp(" Человек:  Старое\n Гомбрик:  Старое\n"), cp(" Человек:  Привет\n"), false);
  EXPECT_EQ(texts(view.lines()), (std::vector<std::string>{" Человек:  Привет"}));
}

// The learning block: an empty line, the question, the answers. Paged in
// its middle, or right after learning mode was switched on in a full pane,
// the question is drawn in view with its answers.
TEST(ConversationViewTest, TheQuestionAskedStaysInViewWithItsAnswers) {
  const std::string question = cp("\n Вопрос:  Как дела?\n Ответ №1:  Хорошо.\n");
  const struct {
    const char* what;
    std::string earlier, pane;
    bool learning;
    std::vector<std::string> shown;
  } cases[] = {
      {"paged between two answers",
       cp(" Гомбрик:  Включен режим обучения.\n") + question,
       cp(" Ответ №2:  Отлично.\n"),
       true,
       {" Вопрос:  Как дела?", " Ответ №1:  Хорошо.", " Ответ №2:  Отлично."}},
      {"a full pane: the block is its last lines",
       "",
       cp(" Человек:  А\n Гомбрик:  Б\n Человек:  В\n Гомбрик:  Включен.\n") + question,
       true,
       {" Гомбрик:  Включен.", "", " Вопрос:  Как дела?", " Ответ №1:  Хорошо."}},
      {"learning mode off: the pane alone",
       cp(" Гомбрик:  Включен.\n") + question,
       cp(" Ответ №2:  Отлично.\n"),
       false,
       {" Ответ №2:  Отлично."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ConversationView view;
    view.setLayout(columns(40), 4);
    view.show(c.earlier, c.pane, c.learning);
    EXPECT_EQ(texts(view.lines()), c.shown);
  }
}

TEST(ConversationViewTest, ShowsTheNewestLinesWhenThePaneOverflows) {
  const struct {
    const char* pane;
    std::size_t width, height;
    std::vector<std::string> shown;
  } cases[] = {
      {"a\nb\nc\n", 5, 5, {"a", "b", "c"}},
      {"a\nb\nc\n", 5, 2, {"b", "c"}},
      {"aaaa bbbb cccc", 4, 2, {"bbbb", "cccc"}},
  };
  for (const auto& c : cases) {
    ConversationView view;
    view.setLayout(columns(c.width), c.height);
    view.show("", c.pane, false);
    EXPECT_EQ(texts(view.lines()), c.shown) << c.pane;
  }
}

// Scrolling back goes through what left the pane, then the pane, and stops
// at the first line.
TEST(ConversationViewTest, ScrollsBackThroughWhatLeftThePane) {
  const struct {
    const char* name;
    const char* earlier;
    const char* pane;
    std::size_t height;
    long up;
    std::vector<std::string> shown;
    std::size_t back;
  } cases[] = {
      {"not scrolled: the pane", "a\nb\n", "c\n", 1, 0, {"c"}, 0},
      {"one line back", "a\nb\n", "c\nd\n", 2, 1, {"b", "c"}, 1},
      {"into the earlier text", "a\nb\n", "c\nd\n", 2, 2, {"a", "b"}, 2},
      {"cut at the first line", "a\nb\n", "c\nd\n", 2, 50, {"a", "b"}, 2},
      {"an earlier text without its final line feed stays apart", "a\nb", "c\n", 1, 2, {"a"}, 2},
      {"the pane fits: back to what left it", "a\n", "b\n", 5, 3, {"a", "b"}, 1},
      {"an empty pane after paging", "a\nb\nc\n", "", 2, 1, {"c"}, 1},
      {"wrapped lines count as lines", "aaaa bbbb\n", "cccc\n", 2, 1, {"bbbb", "cccc"}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ConversationView view;
    view.setLayout(columns(std::string(c.name).starts_with("wrapped") ? 4 : 10), c.height);
    view.show(c.earlier, c.pane, false);
    view.scrollBy(-c.up);
    EXPECT_EQ(texts(view.lines()), c.shown);
    EXPECT_EQ(view.linesBack(), c.back);
  }
}

TEST(ConversationViewTest, KeysMoveThroughTheWholeConversation) {
  // 20 lines before the pane, 2 in it; a view of 5 lines.
  std::string earlier;
  for (int i = 0; i < 20; ++i) earlier += " L" + std::to_string(i) + "\n";
  const std::string pane = " P0\n P1\n";
  ConversationView view;
  view.setLayout(columns(40), 5);
  view.show(earlier, pane, false);
  EXPECT_EQ(view.furthest(), 20u);
  EXPECT_EQ(texts(view.lines()), (std::vector<std::string>{" P0", " P1"}));
  EXPECT_EQ(view.positionMark(), "");

  const struct {
    PaneKey key;
    bool moves;
    std::size_t back;
    const char* top;
  } steps[] = {
      {PaneKey::pageDown, false, 0, " P0"},  // at the end already
      {PaneKey::pageUp, true, 4, " L16"},    // a page is one line less than the view
      {PaneKey::pageUp, true, 8, " L12"},
      {PaneKey::pageDown, true, 4, " L16"},
      {PaneKey::home, true, 20, " L0"},
      {PaneKey::pageUp, false, 20, " L0"},  // at the top already
      {PaneKey::end, true, 0, " P0"},
      {PaneKey::end, false, 0, " P0"},
  };
  for (const auto& step : steps) {
    EXPECT_EQ(view.press(step.key), step.moves);
    EXPECT_EQ(view.linesBack(), step.back);
    EXPECT_EQ(texts(view.lines()).front(), step.top);
  }
  view.press(PaneKey::pageUp);
  EXPECT_EQ(view.positionMark(), "↑ 4 из 20");
  // The same text again keeps the place; a new turn brings the newest back.
  view.show(earlier, pane, false);
  EXPECT_EQ(view.linesBack(), 4u);
  view.show(earlier, pane + " P2\n", false);
  EXPECT_FALSE(view.scrolled());
  // A wheel notch away from the person goes back three lines.
  EXPECT_TRUE(view.wheel(120));
  EXPECT_EQ(view.linesBack(), 3u);
}

TEST(ConversationViewTest, ANarrowerOrShorterPaneKeepsTheNewestInView) {
  ConversationView view;
  view.setLayout(columns(80), 10);
  std::string pane;
  for (int i = 0; i < 8; ++i)
    pane += cp(" Гомбрик:  длинная строка ответа номер ") + std::to_string(i) + "\n";
  view.show("", pane, false);
  EXPECT_TRUE(view.lines().back().text.ends_with("7"));
  view.setLayout(columns(20), 4);
  const std::vector<PaneLine> shown = view.lines();
  EXPECT_EQ(shown.size(), 4u);
  EXPECT_TRUE(shown.back().text.ends_with("7"));
}

}  // namespace
}  // namespace zorvan
