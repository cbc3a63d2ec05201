// The one event pump, with a view of its own and a terminal whose events
// come from a list: what every view gets alike, and when the screen is
// drawn.
#include "app/tui/event_pump.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace zorvan::tui {
namespace {

// A terminal whose events come from a list, nothing in time once it is
// over; it counts the screens shown.
class ListedTerminal : public TerminalIo {
 public:
  explicit ListedTerminal(std::vector<KeyEvent> events) : events_(events.begin(), events.end()) {}

  KeyEvent readKey(int) override {
    if (events_.empty()) return {};
    const KeyEvent key = events_.front();
    events_.pop_front();
    return key;
  }
  bool escapeIsAlone() override { return true; }
  bool hungUp() const override { return false; }
  int rows() const override { return 24; }
  int columns() const override { return 80; }
  CellStyle normalStyle() const override { return {}; }
  void show(const CellGrid&) override { ++shown; }
  void flush() override {}
  void setTitle(const std::string&) override {}

  bool over() const { return events_.empty(); }
  int shown = 0;

 private:
  std::deque<KeyEvent> events_;
};

// A view that notes its keys, asks for a redraw after each, and is done
// once the terminal has nothing more to give.
class NotingView : public Controller {
 public:
  NotingView(EventPump* pump, const ListedTerminal* terminal) : pump_(pump), terminal_(terminal) {}

  void draw(CellGrid&) override { ++draws; }
  void onKey(const KeyEvent& key) override {
    keys.push_back(key.kind == KeyEvent::Kind::character ? static_cast<char>(key.code) : '#');
    pasted.push_back(pump_->pasting());
    pump_->setDirty();
  }
  bool done() const override { return terminal_->over() && !pump_->dirty(); }
  void onPasteCutShort() override { ++cutShort; }

  std::string keys;
  std::vector<bool> pasted;
  int draws = 0;
  int cutShort = 0;

 private:
  EventPump* pump_;
  const ListedTerminal* terminal_;
};

const KeyEvent kNothing = {};
const KeyEvent kPasteStart = {KeyEvent::Kind::pasteStart, 0, {}};
const KeyEvent kPasteEnd = {KeyEvent::Kind::pasteEnd, 0, {}};

TEST(EventPump, KeysWaitingAreAllHandledBeforeTheScreenIsDrawnAgain) {
  ListedTerminal terminal(
      {characterKey('a'), characterKey('b'), characterKey('c'), kNothing, characterKey('d')});
  EventPump pump(&terminal);
  NotingView view(&pump, &terminal);
  pump.run(view);
  EXPECT_EQ(view.keys, "abcd");
  EXPECT_EQ(view.draws, 2) << "once after abc, once after d";
  EXPECT_EQ(terminal.shown, 2);
}

TEST(EventPump, APasteIsMarkedUntilItsEndOrAWaitWithNothingToDo) {
  ListedTerminal terminal({characterKey('a'), kPasteStart, characterKey('b'), kPasteEnd,
                           characterKey('c'), kPasteStart, characterKey('d'), kNothing,
                           characterKey('e'), kNothing, kNothing, characterKey('f')});
  EventPump pump(&terminal);
  NotingView view(&pump, &terminal);
  pump.run(view);
  EXPECT_EQ(view.keys, "abcdef") << "the bounds of a paste go to no view";
  // The pause after d found the screen due, so the paste went on; the
  // second pause after e had nothing to do, and the paste was over.
  EXPECT_EQ(view.pasted, (std::vector<bool>{false, true, false, true, true, false}));
  EXPECT_EQ(view.cutShort, 1);
  EXPECT_FALSE(pump.pasting());
}

TEST(EventPump, AResizeAsksForARedrawAndAMessageGoesWithTheNextKeyOrPress) {
  MouseEvent release;
  release.button = MouseEvent::Button::left;
  MouseEvent press = release;
  press.pressed = true;
  ListedTerminal terminal({functionKeyEvent(kKeyResize),
                           kNothing,
                           {KeyEvent::Kind::mouse, 0, release},
                           {KeyEvent::Kind::mouse, 0, press},
                           characterKey('a')});
  EventPump pump(&terminal);
  pump.setNotice("message");
  NotingView view(&pump, &terminal);
  pump.run(view);
  EXPECT_EQ(view.keys, "#a") << "the release left the message; the press took it away";
  EXPECT_TRUE(pump.notice().empty());
  EXPECT_EQ(view.draws, 2) << "after the resize, and after a";

  ListedTerminal keys({characterKey('a'), characterKey('b')});
  EventPump keyPump(&keys);
  keyPump.setNotice("message");
  NotingView keyView(&keyPump, &keys);
  keyPump.run(keyView);
  EXPECT_EQ(keyView.keys, "b");
}

// A view opened from another runs the same pump and hands back to it.
TEST(EventPump, AViewOpenedFromAnotherHandsBackToIt) {
  ListedTerminal terminal({characterKey('a'), characterKey('o'), characterKey('b'),
                           characterKey('q'), characterKey('c')});
  EventPump pump(&terminal);
  struct Inner : Controller {
    explicit Inner(EventPump* p) : pump(p) {}
    void draw(CellGrid&) override {}
    void onKey(const KeyEvent& key) override {
      keys += static_cast<char>(key.code);
      closed = key.code == 'q';
    }
    bool done() const override { return closed; }
    EventPump* pump;
    std::string keys;
    bool closed = false;
  };
  struct Outer : NotingView {
    using NotingView::NotingView;
    void onKey(const KeyEvent& key) override {
      NotingView::onKey(key);
      if (key.code != 'o') return;
      inner.pump->runInFront(inner);
    }
    Inner inner{nullptr};
  };
  Outer outer(&pump, &terminal);
  outer.inner.pump = &pump;
  pump.run(outer);
  EXPECT_EQ(outer.keys, "aoc");
  EXPECT_EQ(outer.inner.keys, "bq");
}

}  // namespace
}  // namespace zorvan::tui
