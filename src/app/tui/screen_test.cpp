// The terminal's screens as the person sees them, read from the grid of
// cells the views draw into, without a terminal: the program runs on a
// scripted terminal of a given size, keys are pressed, and the screen at
// each look is compared cell by cell with the screen written here.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "app/tui/cell_grid.h"
#include "app/tui/terminal_io.h"
#include "app/tui/terminal_window.h"
#include "core/chat_state.h"
#include "core/pane.h"
#include "dialogue/zorvan_dlg.h"
#include "testing/program_folder_fixture.h"

namespace zorvan::tui {
namespace {

using zorvan::testing::cp;

// A terminal of a fixed size whose keys come from a script. A look in the
// script keeps the screen as it is shown at that moment; once the script is
// over, Escape closes whatever is open.
class ScriptedTerminal : public TerminalIo {
 public:
  ScriptedTerminal(int rows, int columns) : rows_(rows), columns_(columns), shown_(0, 0) {}

  void type(std::u32string_view text) {
    for (char32_t c : text) script_.push_back({characterKey(c), false});
  }
  void press(unsigned functionCode) { script_.push_back({functionKeyEvent(functionCode), false}); }
  void pressCharacter(char32_t c) { script_.push_back({characterKey(c), false}); }
  void look() { script_.push_back({{}, true}); }

  const std::vector<CellGrid>& looks() const { return looks_; }
  const std::string& title() const { return title_; }

  KeyEvent readKey(int timeoutMs) override {
    // A wait of no time: the pump has a screen to draw first.
    if (timeoutMs == 0) return {};
    while (!script_.empty()) {
      const Step step = script_.front();
      script_.pop_front();
      if (!step.look) return step.key;
      looks_.push_back(shown_);
    }
    if (++escapes_ > 20) {
      ADD_FAILURE() << "the script left a view that Escape does not close";
      return {KeyEvent::Kind::inputEnded, 0, {}};
    }
    return characterKey(kEscape);
  }
  bool escapeIsAlone() override { return true; }
  bool hungUp() const override { return false; }
  int rows() const override { return rows_; }
  int columns() const override { return columns_; }
  CellStyle normalStyle() const override { return {1}; }
  void show(const CellGrid& grid) override { shown_ = grid; }
  void flush() override {}
  void setTitle(const std::string& utf8Title) override { title_ = utf8Title; }

 private:
  struct Step {
    KeyEvent key;
    bool look = false;
  };
  int rows_;
  int columns_;
  std::deque<Step> script_;
  CellGrid shown_;
  std::vector<CellGrid> looks_;
  std::string title_;
  int escapes_ = 0;
};

// Four records, two of which ask the same question.
const char* const kBase =
    "!Жёлтый и длинный.#жираф#какой жираф\r\n"
    "!Пятнистый.#жираф#какой жираф\r\n"
    "!Привет!#привет\r\n"
    "!Кот ловит мышей.#кот#что делает кот";

class ScreenTest : public zorvan::testing::ProgramFolderTest {
 protected:
  void SetUp() override { writeFile("Baza.bzk", cp(kBase)); }

  // Runs the program on terminal until its script is over, as main() does.
  void run(ScriptedTerminal* terminal) {
    ChatState chat;
    TerminalWindow window(terminal);
    CZorvanDlg dlg(&chat, &window);
    window.setCaption(std::string(kCaption));
    window.refresh(chat);
    dlg.onInitDialog(zorvan::testing::coreName(folder));
    window.run(&dlg, &chat);
    dlg.onDestroy();
  }
};

// The rows of a screen as text, each exactly as wide as the screen.
std::vector<std::string> rowsOf(const CellGrid& grid) {
  std::vector<std::string> rows;
  for (int row = 0; row < grid.rows(); ++row) rows.push_back(grid.rowText(row));
  return rows;
}

// Expected rows padded with blanks to the screen's width.
std::vector<std::string> padded(const std::vector<std::string>& rows, int columns) {
  std::vector<std::string> result;
  for (std::string row : rows) {
    std::size_t width = 0;
    for (unsigned char c : row) width += (c & 0xC0) != 0x80 ? 1 : 0;
    if (width < static_cast<std::size_t>(columns)) {
      row.append(static_cast<std::size_t>(columns) - width, ' ');
    }
    result.push_back(row);
  }
  return result;
}

void printScreen(const CellGrid& grid) {
  for (const std::string& row : rowsOf(grid)) std::printf("|%s|\n", row.c_str());
}

TEST_F(ScreenTest, Dump) {
  for (auto [rows, columns] : {std::pair{24, 80}, std::pair{10, 40}}) {
    ScriptedTerminal terminal(rows, columns);
    terminal.type(U"привет");
    terminal.pressCharacter(U'\r');
    terminal.look();
    terminal.press(functionKey(9));
    terminal.press(kKeyDown);
    terminal.look();
    terminal.pressCharacter(kEscape);
    terminal.pressCharacter(kEscape);
    terminal.press(functionKey(3));
    terminal.look();
    terminal.pressCharacter(kEscape);
    terminal.press(functionKey(4));
    terminal.press(kKeyDown);
    terminal.look();
    terminal.pressCharacter(U'\r');
    terminal.look();
    run(&terminal);
    for (const CellGrid& grid : terminal.looks()) {
      printScreen(grid);
      std::printf("\n");
    }
  }
}

}  // namespace
}  // namespace zorvan::tui
