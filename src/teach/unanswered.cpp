#include "teach/unanswered.h"

#include <algorithm>
#include <cstring>

#include "base/normalise.h"
#include "core/pane.h"
#include "log/log_files.h"
#include "text/cp1251.h"

namespace zorvan {
namespace {

constexpr std::string_view kNotUnderstood = "Не понял..."_cp;
// Exactly what teaching says when the record went into the base; an answer
// kept only until the program closed was not taught.
constexpr std::string_view kTaught = "Понятно... Запомнил..."_cp;

// The text of a line of the given speaker, or nothing. The pane's lines
// begin with a blank; the history keeps them without it.
bool spokenBy(std::string_view line, std::string_view prefix, std::string_view* text) {
  if (!line.empty() && line[0] == ' ') line.remove_prefix(1);
  // Most lines are told apart by their first letter, without a comparison.
  if (line.empty() || line[0] != prefix[0]) return false;
  if (line.substr(0, prefix.size()) != prefix) return false;
  *text = line.substr(prefix.size());
  return true;
}

bool startsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

#ifdef _WIN32
int seekTo(std::FILE* file, std::uint64_t offset) {
  return _fseeki64(file, static_cast<__int64>(offset), SEEK_SET);
}
#else
int seekTo(std::FILE* file, std::uint64_t offset) {
  return fseeko(file, static_cast<off_t>(offset), SEEK_SET);
}
#endif

}  // namespace

std::string unansweredKey(std::string_view phrase) {
  std::string key;
  std::size_t at = 0;
  while (at < phrase.size()) {
    const std::size_t start = phrase.find_first_not_of(' ', at);
    if (start == std::string_view::npos) break;
    const std::size_t end = std::min(phrase.find(' ', start), phrase.size());
    std::string word(phrase.substr(start, end - start));
    normaliseWord(&word);
    if (!word.empty()) {
      if (!key.empty()) key += ' ';
      key += word;
    }
    at = end;
  }
  return key;
}

void UnansweredCollector::reset() {
  taughtAfter_ = false;
  answerAfter_ = false;
  notUnderstood_ = false;
}

void UnansweredCollector::olderRun() {
  reset();
  ++run_;
}

void UnansweredCollector::addLine(std::string_view line) {
  std::string_view text;
  if (spokenBy(line, kBotPrefix, &text)) {
    // Read backwards: a person's phrase, «Не понял...», the answer taught,
    // «Понятно... Запомнил...».
    const bool taught = answerAfter_;
    reset();
    // «Не понял...» is said after a blank of its own.
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    if (text == kTaught) {
      taughtAfter_ = true;
    } else if (startsWith(text, kNotUnderstood)) {
      notUnderstood_ = !taught;
    }
    return;
  }
  if (spokenBy(line, kPersonPrefix, &text)) {
    const bool counts = notUnderstood_;
    answerAfter_ = taughtAfter_;
    taughtAfter_ = false;
    notUnderstood_ = false;
    if (!counts) return;
    std::string key = unansweredKey(text);
    if (key.empty()) return;
    if (skipped_ != nullptr && skipped_->contains(key)) return;
    if (const auto found = byKey_.find(key); found != byKey_.end()) {
      rows_[found->second].times += 1;
      return;
    }
    if (rows_.size() >= maxRows_) return;
    byKey_.emplace(key, rows_.size());
    rows_.push_back(UnansweredRow{std::string(text), std::move(key), 1, run_});
    return;
  }
  // Any other line (a learning question, its answers, an empty line) ends
  // what was being followed.
  reset();
}

HistoryScan::HistoryScan(std::FILE* file, std::uint64_t size) : file_(file), position_(size) {}

void HistoryScan::giveLine(std::string_view line, UnansweredCollector* collector) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  // The separator opens a run's block: what comes before it (read next) is
  // an older run.
  if (line == kHistorySeparator) {
    collector->olderRun();
    return;
  }
  collector->addLine(line);
}

bool HistoryScan::readMore(std::size_t bytes, UnansweredCollector* collector) {
  if (position_ == 0) {
    if (!carry_.empty()) giveLine(carry_, collector);
    carry_.clear();
    return false;
  }
  const std::uint64_t count = std::min<std::uint64_t>(bytes, position_);
  const std::uint64_t from = position_ - count;
  // The piece and the carried line after it, in one buffer kept from call
  // to call: a history of any size is read without a copy of each piece.
  std::string& piece = piece_;
  piece.resize(static_cast<std::size_t>(count) + carry_.size());
  if (seekTo(file_, from) != 0 ||
      std::fread(piece.data(), 1, static_cast<std::size_t>(count), file_) != count) {
    // A history that cannot be read further ends here.
    position_ = 0;
    carry_.clear();
    return false;
  }
  position_ = from;
  std::copy(carry_.begin(), carry_.end(), piece.begin() + static_cast<std::ptrdiff_t>(count));
  // Every line after the first "\n" of the piece is whole; the first may
  // begin in the older bytes not read yet. The file's last line end ends
  // its last line: nothing follows it.
  // The line ends are found front to back, where memchr is fast, and the
  // lines then given back to front.
  std::vector<std::size_t>& newlines = newlines_;
  newlines.clear();
  for (const char* at = piece.data();
       const char* found = static_cast<const char*>(
           std::memchr(at, '\n', static_cast<std::size_t>(piece.data() + piece.size() - at)));
       at = found + 1) {
    newlines.push_back(static_cast<std::size_t>(found - piece.data()));
  }
  std::size_t end = piece.size();
  for (auto newline = newlines.rbegin(); newline != newlines.rend(); ++newline) {
    if (!atEnd_ || *newline + 1 < end) {
      giveLine(std::string_view(piece).substr(*newline + 1, end - *newline - 1), collector);
    }
    atEnd_ = false;
    end = *newline;
  }
  carry_.assign(piece, 0, end);
  if (position_ == 0) {
    if (!carry_.empty()) giveLine(carry_, collector);
    carry_.clear();
    return false;
  }
  return true;
}

}  // namespace zorvan
