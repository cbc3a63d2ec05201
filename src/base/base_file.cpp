#include "base/base_file.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "text/cp1251.h"
#include "text/file_lock.h"
#include "text/host_file.h"
#include "text/marked_line_reader.h"
#include "text/marked_lines.h"
#include "text/safe_rewrite.h"
#include "text/text_file.h"

namespace zorvan {

using namespace zorvan::literals;
namespace {

// Reads the records, whole, as long as the file stays within the limits:
// its size is looked at before a byte is read, and the records read are
// counted as they come, so a file that grows meanwhile is not taken into
// memory either. *missing tells a file that is not there.
BaseFault readRecords(const std::string& path, const BaseLimits& limits,
                      std::vector<std::string>* records, bool* missing) {
  *missing = false;
  const std::filesystem::path host = hostPath(path);
  std::error_code ec;
  if (!std::filesystem::exists(host, ec)) {
    *missing = !ec;
    return ec ? BaseFault::unreadable : BaseFault::none;
  }
  if (!std::filesystem::is_regular_file(host, ec)) return BaseFault::unreadable;
  const std::uintmax_t size = std::filesystem::file_size(host, ec);
  if (ec) return BaseFault::unreadable;
  if (size > limits.fileBytes) return BaseFault::tooLarge;
  {
    TextFileReader head(path, 3);
    std::string_view piece;
    if (head.next(&piece) && startsWithByteOrderMark(piece)) return BaseFault::byteOrderMark;
  }
  MarkedLineReader reader(path, kWholeLines, static_cast<std::size_t>(limits.fileBytes) + 1);
  std::uintmax_t held = 0;
  std::string entry;
  while (reader.next(&entry)) {
    held += entry.size() + 1;
    if (held > limits.fileBytes || records->size() == limits.records) return BaseFault::tooLarge;
    records->push_back(entry);
  }
  switch (reader.status()) {
    case FileStatus::ok:
      return BaseFault::none;
    case FileStatus::missing:
      *missing = true;
      return BaseFault::none;
    case FileStatus::failed:
      break;
  }
  return BaseFault::unreadable;
}

// Replaces the base's text safely, flushed to disk.
BaseFault replaceBase(const std::string& path, const std::string& text) {
  switch (replaceFile(path, text, Durability::flushToDisk)) {
    case host::Replace::done:
      return BaseFault::none;
    case host::Replace::noTemporary:
      return BaseFault::noSafeRewrite;
    case host::Replace::failed:
      break;
  }
  return BaseFault::notWritten;
}

}  // namespace

std::string_view baseFaultText(BaseFault fault) {
  switch (fault) {
    case BaseFault::none:
      return {};
    case BaseFault::busy:
      return "Базу сейчас держит другая копия программы. Попробуйте чуть позже."_cp;
    case BaseFault::readOnly:
      return "Файл базы только для чтения: менять его нельзя."_cp;
    case BaseFault::byteOrderMark:
      return "Файл базы сохранён в другой кодировке (в его начале метка порядка байтов): "
             "перезапись его испортила бы. Сохраните его в Windows-1251."_cp;
    case BaseFault::tooLarge:
      return "База слишком велика, чтобы переписать её целиком."_cp;
    case BaseFault::unreadable:
      return "Файл базы не удалось прочитать."_cp;
    case BaseFault::changedMeanwhile:
      return "Эту запись тем временем изменила или удалила другая копия программы: "
             "ничего не записано. Показываю базу, как она есть сейчас."_cp;
    case BaseFault::notWritten:
      return "Базу не удалось записать (диск полон или файл занят другой программой). "
             "Файл остался прежним."_cp;
    case BaseFault::noLock:
      return "В папке базы нельзя создать файл блокировки Baza.bzk.lock, а без него правка "
             "могла бы стереть запись другой копии программы. Менять базу сейчас нельзя, "
             "только читать."_cp;
    case BaseFault::noSafeRewrite:
      return "Папка базы не позволяет заменить файл базы новым, а переписывать его на месте "
             "ненадёжно. Менять базу сейчас нельзя, только читать."_cp;
  }
  return {};
}

BaseFault readBaseRecords(const std::string& path, const BaseLimits& limits,
                          std::vector<std::string>* records) {
  const FileLock lock = lockDataFile(path);
  if (lock.busy()) return BaseFault::busy;
  bool missing = false;
  if (const BaseFault read = readRecords(path, limits, records, &missing);
      read != BaseFault::none) {
    return read;
  }
  // A file the person may not write is for the caller to tell.
  if (!writeTarget(hostPath(path), LinkRule::followSameName)) return BaseFault::none;
  if (!lock.held()) return BaseFault::noLock;
  if (mayReplaceFile(path) == host::Replace::noTemporary) return BaseFault::noSafeRewrite;
  return BaseFault::none;
}

BaseFault peekBaseRecords(const std::string& path, const BaseLimits& limits,
                          std::vector<std::string>* records) {
  bool missing = false;
  return readRecords(path, limits, records, &missing);
}

BaseFault changeBaseRecords(
    const std::string& path, const BaseLimits& limits,
    const std::function<BaseFault(std::vector<std::string>* records)>& change, BaseTexts* texts) {
  // Held from the reading to the rename.
  const FileLock lock = lockDataFile(path);
  if (lock.busy()) return BaseFault::busy;
  std::vector<std::string> records;
  bool missing = false;
  if (const BaseFault read = readRecords(path, limits, &records, &missing);
      read != BaseFault::none) {
    return read;
  }
  if (!missing && !writeTarget(hostPath(path), LinkRule::followSameName)) {
    return BaseFault::readOnly;
  }
  // Without the lock another copy's record, taught between the reading and
  // the rename, would be lost. A missing base that stays empty is left as
  // it is, lock or none.
  if (!lock.held() && !missing) return BaseFault::noLock;
  std::string before;
  // Within the limits: the size was looked at before the records were read.
  if (texts != nullptr && !missing && readTextFile(path, &before) != FileStatus::ok) {
    return BaseFault::unreadable;
  }
  if (const BaseFault changed = change(&records); changed != BaseFault::none) return changed;
  if (missing && records.empty()) return BaseFault::none;
  if (!lock.held()) return BaseFault::noLock;
  // Never in place: a kill in the middle would leave a mixture of old and
  // new records.
  std::string after = baseText(records);
  const BaseFault written = replaceBase(path, after);
  if (texts != nullptr && written == BaseFault::none) {
    texts->before = std::move(before);
    texts->after = std::move(after);
  }
  return written;
}

BaseFault restoreBaseText(const std::string& path, const BaseLimits& limits,
                          const std::string& expected, const std::string& text) {
  const FileLock lock = lockDataFile(path);
  if (lock.busy()) return BaseFault::busy;
  const std::filesystem::path host = hostPath(path);
  std::error_code ec;
  const bool regular = std::filesystem::is_regular_file(host, ec);
  const std::uintmax_t size = regular ? std::filesystem::file_size(host, ec) : 0;
  if (!regular || ec || size > limits.fileBytes) return BaseFault::changedMeanwhile;
  std::string now;
  if (readTextFile(path, &now) != FileStatus::ok) return BaseFault::unreadable;
  if (now != expected) return BaseFault::changedMeanwhile;
  if (!writeTarget(host, LinkRule::followSameName)) return BaseFault::readOnly;
  if (!lock.held()) return BaseFault::noLock;
  return replaceBase(path, text);
}

std::string baseText(const std::vector<std::string>& records) {
  std::size_t total = 0;
  for (const std::string& record : records) total += record.size() + 2;
  std::string text;
  text.reserve(total);
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (i > 0) text.push_back('\n');
    text.append("!").append(records[i]);
  }
  return text;
}

}  // namespace zorvan
