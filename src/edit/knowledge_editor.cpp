#include "edit/knowledge_editor.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <unordered_set>

#include "base/knowledge_base.h"
#include "base/normalise.h"
#include "base/record_text.h"
#include "reply/answer.h"
#include "text/cp1251.h"
#include "text/latin_case.h"
#include "text/text_file.h"

namespace zorvan::edit {

using namespace zorvan::literals;

namespace {

// Room a rewrite needs beside the base's own size: the temporary file
// holds a whole copy.
constexpr std::uintmax_t kRoomAboveBase = 64 * 1024;

// Lowers the Cyrillic capitals (Ё too) and the Latin ones.
std::string lowered(std::string_view text) {
  std::string low(text);
  for (char& c : low) c = foldLatin(lowerCyrillic(c));
  return low;
}

// A word as matching holds it, with Latin letters lowered as matching
// compares them.
std::string searchWord(std::string_view word) { return lowered(slotWord(word)); }

// " w1 w2 ... " of every word of text, split at blanks and "#".
std::string wordsOf(std::string_view text) {
  std::string words = " ";
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != ' ' && text[i] != '#') continue;
    const std::string word = searchWord(text.substr(start, i - start));
    if (!word.empty()) words.append(word).push_back(' ');
    start = i + 1;
  }
  return words;
}

// "«ответ»", shortened when long, for a message.
std::string quotedAnswer(std::string_view answer) {
  constexpr std::size_t kShown = 60;
  std::string shown(answer.substr(0, kShown));
  if (answer.size() > kShown) shown += "...";
  return std::string("«"_cp) + shown + std::string("»"_cp);
}

// What a successful undo says: "Отменено: добавление записи «…»."
std::string undoneText(std::string_view what) {
  return std::string("Отменено: "_cp) + std::string(what) + ".";
}

}  // namespace

bool relatedRecord(std::string_view text, std::string_view other) {
  if (draftOf(text).answer == draftOf(other).answer) return true;
  const std::string_view questions = splitRecordText(text).questions;
  return !questions.empty() && splitRecordText(other).questions == questions;
}

std::vector<std::string> relatedRecords(const std::vector<std::string>& records,
                                        std::string_view text) {
  std::vector<std::string> related;
  for (const std::string& record : records) {
    if (relatedRecord(text, record)) related.push_back(record);
  }
  return related;
}

std::size_t successorOf(const std::vector<std::string>& records, std::string_view before,
                        std::size_t near, const std::vector<std::string>& relatedSeen) {
  std::unordered_multiset<std::string_view> seen(relatedSeen.begin(), relatedSeen.end());
  std::size_t best = records.size();
  const auto distance = [&](std::size_t k) { return k > near ? k - near : near - k; };
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (!relatedRecord(before, records[i])) continue;
    const auto known = seen.find(records[i]);
    if (known != seen.end()) {
      seen.erase(known);
      continue;
    }
    if (best == records.size() || distance(i) < distance(best)) best = i;
  }
  return best;
}

KnowledgeEditor::KnowledgeEditor(ChatState* state, EditHistory* history)
    : state_(state), history_(history != nullptr ? history : &ownHistory_) {}

void KnowledgeEditor::open() {
  records_.clear();
  readOnlyReason_.clear();
  const std::string path = dataFilePath(*state_, kBaseFileName);
  const BaseFault read = readBaseRecords(path, {}, &records_);
  // Read, but not to be changed here: shown as the file holds them.
  const bool readWhole = read == BaseFault::noLock || read == BaseFault::noSafeRewrite;
  if (readWhole) {
    readOnlyReason_ = baseFaultText(read);
  } else if (read != BaseFault::none) {
    records_.clear();
    readOnlyReason_ = baseFaultText(read);
    // Shown as the file is now, without the lock, when another copy holds
    // it (saved only once that copy lets go, at the next opening); else, or
    // when even that fails, the records the bot answers from.
    if (read != BaseFault::busy || peekBaseRecords(path, {}, &records_) != BaseFault::none) {
      records_.clear();
      for (int i = 0; i < state_->recordCount; ++i) records_.push_back(recordTextAt(*state_, i));
    }
  } else {
    std::error_code ec;
    const std::filesystem::path host = hostPath(path);
    const bool exists = std::filesystem::exists(host, ec);
    if (exists && !writeTarget(host, LinkRule::followSameName)) {
      readOnlyReason_ = baseFaultText(BaseFault::readOnly);
    } else {
      const std::uintmax_t size = exists ? std::filesystem::file_size(host, ec) : 0;
      const std::filesystem::space_info space = std::filesystem::space(host.parent_path(), ec);
      if (!ec && space.available < size + kRoomAboveBase) {
        readOnlyReason_ =
            "На диске нет места для новой копии базы: освободите место и откройте "
            "редактор снова."_cp;
      }
    }
  }
  index();
}

void KnowledgeEditor::index() {
  lowered_.clear();
  words_.clear();
  lowered_.reserve(records_.size());
  words_.reserve(records_.size());
  for (const std::string& record : records_) {
    lowered_.push_back(lowered(record));
    words_.push_back(wordsOf(record));
  }
}

bool KnowledgeEditor::isDirective(std::size_t row) const {
  return isDirectiveAnswer(draft(row).answer);
}

std::vector<std::size_t> KnowledgeEditor::find(std::string_view query) const {
  std::vector<std::size_t> rows;
  std::vector<std::string> words;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= query.size(); ++i) {
    if (i < query.size() && query[i] != ' ') continue;
    std::string word = searchWord(query.substr(start, i - start));
    if (!word.empty()) words.push_back(" " + word + " ");
    start = i + 1;
  }
  const std::string piece = lowered(query);
  const bool blank = query.find_first_not_of(' ') == std::string_view::npos;
  for (std::size_t row = 0; row < records_.size(); ++row) {
    const bool hasWords =
        !words.empty() && std::all_of(words.begin(), words.end(), [&](const std::string& word) {
          return words_[row].find(word) != std::string::npos;
        });
    if (blank || hasWords || lowered_[row].find(piece) != std::string::npos) rows.push_back(row);
  }
  return rows;
}

std::string KnowledgeEditor::countText(std::size_t shown) const {
  return std::to_string(shown) + std::string(" из "_cp) + std::to_string(records_.size());
}

std::vector<std::size_t> KnowledgeEditor::sameQuestion(std::size_t row) const {
  const std::string_view question = splitRecordText(records_[row]).questions;
  if (question.empty()) return {row};
  std::vector<std::size_t> rows;
  for (std::size_t i = 0; i < records_.size(); ++i) {
    if (splitRecordText(records_[i]).questions == question) rows.push_back(i);
  }
  return rows;
}

std::size_t KnowledgeEditor::rowOf(std::string_view text) const {
  const auto found = std::find(records_.begin(), records_.end(), text);
  return static_cast<std::size_t>(found - records_.begin());
}

EditResult KnowledgeEditor::replace(const std::string& before, std::size_t row,
                                    const RecordDraft& draft, bool meantAsDirective) {
  const DraftCheck check = checkDraft(draft, meantAsDirective);
  if (!check.ok()) return {false, check.message};
  const DraftCheck forbidden = checkForbiddenWords(draft, state_->forbiddenWords);
  if (!forbidden.ok()) return {false, forbidden.message};
  const std::string after = recordTextOf(draft);
  if (after == before) return {true, {}};
  return save({before, after, row}, false);
}

EditResult KnowledgeEditor::replace(std::size_t row, const RecordDraft& draft,
                                    bool meantAsDirective) {
  return replace(records_[row], row, draft, meantAsDirective);
}

EditResult KnowledgeEditor::remove(const std::string& before, std::size_t row) {
  return save({before, {}, row}, false);
}

EditResult KnowledgeEditor::remove(std::size_t row) { return remove(records_[row], row); }

EditResult KnowledgeEditor::add(const RecordDraft& draft, bool meantAsDirective) {
  const DraftCheck check = checkDraft(draft, meantAsDirective);
  if (!check.ok()) return {false, check.message};
  const DraftCheck forbidden = checkForbiddenWords(draft, state_->forbiddenWords);
  if (!forbidden.ok()) return {false, forbidden.message};
  if (records_.size() >= static_cast<std::size_t>(kMaxRecords)) {
    return {false, std::to_string(kMaxRecords) +
                       std::string(" записей — столько бот помнит, больше добавить нельзя."_cp)};
  }
  return save({{}, recordTextOf(draft), records_.size()}, false);
}

std::string KnowledgeEditor::newestChangeText() const {
  if (history_->empty()) return {};
  const Change& change = history_->newest();
  const auto named = [](std::string_view what, const std::string& text) {
    return std::string(what) + quotedAnswer(draftOf(text).answer);
  };
  if (change.forgetting) return named("забывание записи "_cp, change.before);
  if (change.before.empty()) return named("добавление записи "_cp, change.after);
  if (change.after.empty()) return named("удаление записи "_cp, change.before);
  return named("изменение записи "_cp, change.before);
}

EditResult KnowledgeEditor::undo() {
  if (history_->empty()) return {false, {}};
  const Change change = history_->newest();
  const std::string what = newestChangeText();
  if (change.forgetting) {
    // The file as the forgetting found it, byte for byte, while nothing has
    // changed it since; else the record alone goes back to its row.
    const BaseFault restored = restoreBaseText(dataFilePath(*state_, kBaseFileName), {},
                                               change.fileAfter, change.fileBefore);
    if (restored == BaseFault::none) {
      history_->dropNewest();
      open();
      followBaseRecords(state_, records_);
      // The record is again the one taught last, the file's last line
      // holding it: it can be forgotten again.
      state_->baseReordered = 0;
      state_->lastTeachingForgotten = 0;
      return {true, undoneText(what)};
    }
    if (restored != BaseFault::changedMeanwhile) {
      return {false, std::string("Не удалось отменить "_cp) + what + ": " +
                         std::string(baseFaultText(restored))};
    }
  }
  EditResult result = save({change.after, change.before, change.row}, true);
  if (result.saved) {
    history_->dropNewest();
    result.message = undoneText(what);
    return result;
  }
  if (result.conflict != Conflict::none) {
    // The record this change made is not in the file any more: taking the
    // change back would write over what another copy did, so it leaves the
    // list, said aloud.
    history_->dropNewest();
    result.message = std::string("Отменить "_cp) + what +
                     std::string(
                         " нельзя: эту запись с тех пор изменили или удалили в другой "
                         "копии программы. Эта правка снята из списка отмены."_cp);
    return result;
  }
  result.message = std::string("Не удалось отменить "_cp) + what + ": " + result.message;
  return result;
}

EditResult KnowledgeEditor::save(const Change& change, bool undoing) {
  if (readOnly()) return {false, readOnlyReason_};
  std::vector<std::string> written;
  // Where the change landed in the file, for taking it back there.
  std::size_t landed = change.row;
  const auto apply = [&](std::vector<std::string>* records) {
    if (change.before.empty()) {
      landed = std::min(change.row, records->size());
      records->insert(records->begin() + static_cast<std::ptrdiff_t>(landed), change.after);
    } else {
      // The record where it was seen, or else the copy of its text nearest
      // to that place.
      std::size_t at = records->size();
      for (std::size_t i = 0; i < records->size(); ++i) {
        if ((*records)[i] != change.before) continue;
        const auto distance = [&](std::size_t k) {
          return k > change.row ? k - change.row : change.row - k;
        };
        if (at == records->size() || distance(i) < distance(at)) at = i;
      }
      if (at == records->size()) return BaseFault::changedMeanwhile;
      landed = at;
      if (change.after.empty()) {
        records->erase(records->begin() + static_cast<std::ptrdiff_t>(at));
      } else {
        (*records)[at] = change.after;
      }
    }
    written = *records;
    return BaseFault::none;
  };
  const BaseFault fault = changeBaseRecords(dataFilePath(*state_, kBaseFileName), {}, apply);
  if (fault == BaseFault::changedMeanwhile) {
    open();
    EditResult result{false, std::string(baseFaultText(fault))};
    result.conflict = Conflict::gone;
    return result;
  }
  if (fault != BaseFault::none) return {false, std::string(baseFaultText(fault))};

  // Only the changed row is indexed again when the file held what the list
  // showed; otherwise (another copy changed it too) the whole list.
  std::vector<std::string> shown = records_;
  const auto at = static_cast<std::ptrdiff_t>(std::min(change.row, shown.size()));
  if (change.before.empty()) {
    shown.insert(shown.begin() + at, change.after);
  } else if (change.row < shown.size() && shown[change.row] == change.before) {
    if (change.after.empty()) {
      shown.erase(shown.begin() + at);
    } else {
      shown[change.row] = change.after;
    }
  }
  records_ = std::move(written);
  if (shown == records_) {
    if (change.before.empty()) {
      lowered_.insert(lowered_.begin() + at, lowered(change.after));
      words_.insert(words_.begin() + at, wordsOf(change.after));
    } else if (change.after.empty()) {
      lowered_.erase(lowered_.begin() + at);
      words_.erase(words_.begin() + at);
    } else {
      lowered_[change.row] = lowered(change.after);
      words_[change.row] = wordsOf(change.after);
    }
  } else {
    index();
  }
  if (!undoing) history_->push({change.before, change.after, landed});
  ChatState& s = *state_;
  // Forgetting takes out the record taught last by its text; once that
  // record is changed or gone, forgetting has nothing left to take.
  if (!change.before.empty() && change.before == s.lastAppendedRecord) s.baseReordered = 1;
  followBaseRecords(state_, records_);
  return {true, {}};
}

}  // namespace zorvan::edit
