// The phrases the bot answered «Не понял...» and was not taught, gathered
// from the conversation's lines newest first: what to teach it next. Read
// from «Log_Istoriya.txt» from its end, a piece at a time, so that a history
// of any size opens at once and is held in bounded memory. The history file
// is only read, never changed. All text is Windows-1251.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace zorvan {

// One row: every phrase with the same words (normalised, in order) as one.
struct UnansweredRow {
  // The phrase as the person typed it the last time.
  std::string phrase;
  // Its words, normalised, joined by single blanks: what rows are grouped by.
  std::string key;
  // How many times the bot did not understand it.
  int times = 0;
  // The run it was said in last: 0 the newest run read, 1 the one before...
  int lastRun = 0;
  bool operator==(const UnansweredRow&) const = default;
};

// The words of phrase, normalised, joined by single blanks; empty when it
// has none.
std::string unansweredKey(std::string_view phrase);

// Folds the lines of conversations, given newest first, into rows: the
// pane's lines (" " + speaker prefix + text) or the history's (the same
// without the leading blank). A phrase
// counts when the bot's next line was «Не понял...» and the person did not
// teach it («Понятно... Запомнил...» did not follow the next person's line).
// At most maxRows rows are kept; later (older) phrases with other words
// then only count for the rows kept.
class UnansweredCollector {
 public:
  explicit UnansweredCollector(std::size_t maxRows = 10000) : maxRows_(maxRows) {}

  // One line without its line end, newer than none given before.
  void addLine(std::string_view line);
  // The lines given from now on are of an older run.
  void olderRun();
  // Phrases with these keys are left out: they take no row and are not
  // counted. keys must outlive the collector; nullptr leaves none out.
  void skipKeys(const std::unordered_set<std::string>* keys) { skipped_ = keys; }
  // Newest first.
  const std::vector<UnansweredRow>& rows() const { return rows_; }

 private:
  void reset();

  std::size_t maxRows_;
  const std::unordered_set<std::string>* skipped_ = nullptr;
  std::vector<UnansweredRow> rows_;
  std::map<std::string, std::size_t, std::less<>> byKey_;
  int run_ = 0;
  // What the lines just read (newer than the next one) were.
  bool taughtAfter_ = false;    // «Понятно... Запомнил...»
  bool answerAfter_ = false;    // a person's line, then that
  bool notUnderstood_ = false;  // «Не понял...» not taught: the next
                                // (older) person's line is a row
};

// Reads «Log_Istoriya.txt» from its end, a piece at a time, into a
// collector. file is open for reading in binary mode and outlives the scan.
class HistoryScan {
 public:
  HistoryScan(std::FILE* file, std::uint64_t size);

  // Reads up to bytes more (older) bytes. False once the start is reached.
  bool readMore(std::size_t bytes, UnansweredCollector* collector);
  bool done() const { return position_ == 0 && carry_.empty(); }
  // How many bytes from the file's start are still to be read.
  std::uint64_t unread() const { return position_; }

 private:
  void giveLine(std::string_view line, UnansweredCollector* collector);

  std::FILE* file_;
  std::uint64_t position_;
  // The end of the oldest line read so far, still without its beginning.
  std::string carry_;
  // The bytes of the latest piece read, kept for the next.
  std::string piece_;
  std::vector<std::size_t> newlines_;
  // No line end has been read yet: the file's last bytes come next.
  bool atEnd_ = true;
};

}  // namespace zorvan
