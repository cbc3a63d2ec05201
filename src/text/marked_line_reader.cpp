/*
 * Reads a text file in chunks and splits it into entries, each led by a one-byte marker.
 * TextFileReader hands out pieces of its buffer with CR LF turned into LF, and MarkedLineReader
 * consumes them through available(), so an entry may span several pieces. Both signal the end and
 * a read error by the same false, so the status has to be checked once reading stops.
 * readFirstMarkedLines does so and withdraws its entries on failure.
 */
#include "text/marked_line_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "text/marked_lines.h"
#include "text/text_file.h"

namespace zorvan {
namespace {

// CR LF becomes LF in data[0, size), in place; returns the new size. A CR
// in the last byte is kept: what follows it is not known here.
std::size_t dropCarriageReturnsBeforeLineFeeds(char* data, std::size_t size) {
  // out never passes i, so the runs can be moved down within the same buffer: "a\r\nb" shrinks
  // from 4 bytes to "a\nb", 3 bytes.
  std::size_t out = 0;
  std::size_t i = 0;
  while (i < size) {
    const void* found = std::memchr(data + i, '\r', size - i);
    const std::size_t cr =
        found ? static_cast<std::size_t>(static_cast<const char*>(found) - data) : size;
    if (out != i) std::memmove(data + out, data + i, cr - i);
    out += cr - i;
    i = cr;
    if (i == size) break;
    if (i + 1 < size && data[i + 1] == '\n') {
      ++i;  // the CR of a CR LF: the LF is copied with the next run
    } else {
      data[out++] = '\r';
      ++i;
    }
  }
  return out;
}

}  // namespace

// At least 2 bytes, because a held-back CR may take the first one; with no room left, fread would
// return 0 and pass for the end of the file.
TextFileReader::TextFileReader(std::string_view path, std::size_t chunkBytes)
    : buffer_(std::max<std::size_t>(chunkBytes, 2)) {
  const std::filesystem::path host = hostPath(path);
  std::error_code ec;
  if (!std::filesystem::exists(host, ec)) {
    status_ = ec ? FileStatus::failed : FileStatus::missing;
  } else if (!std::filesystem::is_regular_file(host, ec)) {
    status_ = FileStatus::failed;
  } else if ((file_ = openForReading(host)) == nullptr) {
    status_ = errno == ENOENT ? FileStatus::missing : FileStatus::failed;
  }
  atEnd_ = file_ == nullptr;
}

TextFileReader::~TextFileReader() {
  if (file_ != nullptr) std::fclose(file_);
}

// The piece points into buffer_, so the next call overwrites it.
bool TextFileReader::next(std::string_view* piece) {
  while (!atEnd_) {
    std::size_t size = 0;
    if (pendingCarriageReturn_) buffer_[size++] = '\r';
    pendingCarriageReturn_ = false;
    const std::size_t got = std::fread(buffer_.data() + size, 1, buffer_.size() - size, file_);
    if (got == 0) {
      atEnd_ = true;
      if (std::ferror(file_) != 0) {
        status_ = FileStatus::failed;
        return false;
      }
      // A CR at the very end of the file is a lone CR, kept as it is.
      if (size == 0) return false;
      *piece = std::string_view(buffer_.data(), size);
      return true;
    }
    size = dropCarriageReturnsBeforeLineFeeds(buffer_.data(), size + got);
    // size is at least 1 here: something was read, and a CR is dropped only when its LF stays.
    if (buffer_[size - 1] == '\r') {
      pendingCarriageReturn_ = true;
      --size;
    }
    if (size > 0) {
      *piece = std::string_view(buffer_.data(), size);
      return true;
    }
  }
  return false;
}

MarkedLineReader::MarkedLineReader(std::string_view path, std::size_t lineBufferSize,
                                   std::size_t keptBytes, std::size_t chunkBytes)
    : file_(path, chunkBytes),
      lineLimit_(lineBufferSize == kWholeLines ? SIZE_MAX : lineBufferSize - 1),
      keptBytes_(keptBytes) {}

bool MarkedLineReader::available() { return !piece_.empty() || file_.next(&piece_); }

// The marker is whichever byte comes first after the white space; its value is not checked. With a
// lineBufferSize of 4 the limit is 3, so "*abcdef" gives "abc", and the next call takes "d" as the
// marker and gives "ef".
bool MarkedLineReader::next(std::string* entry) {
  // White space and blank lines before the marker.
  for (;;) {
    if (!available()) return false;
    const auto text = std::find_if_not(piece_.begin(), piece_.end(), isLineWhite);
    piece_.remove_prefix(static_cast<std::size_t>(text - piece_.begin()));
    if (!piece_.empty()) break;
  }
  piece_.remove_prefix(1);  // the marker
  if (entry != nullptr) entry->clear();
  std::size_t taken = 0;
  while (taken < lineLimit_ && available()) {
    const std::size_t scan = std::min(piece_.size(), lineLimit_ - taken);
    const void* found = std::memchr(piece_.data(), '\n', scan);
    const std::size_t length =
        found ? static_cast<std::size_t>(static_cast<const char*>(found) - piece_.data()) : scan;
    if (entry != nullptr && entry->size() < keptBytes_) {
      entry->append(piece_.data(), std::min(length, keptBytes_ - entry->size()));
    }
    // Counts bytes beyond keptBytes_ too, so a shortened entry still uses up its line.
    taken += length;
    piece_.remove_prefix(length);
    if (found) {
      piece_.remove_prefix(1);  // the line feed ends the entry
      break;
    }
  }
  return true;
}

FileStatus readFirstMarkedLines(std::string_view path, std::size_t lineBufferSize,
                                std::size_t keptBytes, std::size_t maxEntries,
                                std::vector<std::string>* entries, std::size_t* entriesLeft) {
  MarkedLineReader reader(path, lineBufferSize, keptBytes);
  const std::size_t first = entries->size();
  std::string entry;
  while (entries->size() - first < maxEntries && reader.next(&entry)) entries->push_back(entry);
  std::size_t left = 0;
  // Counting reads on to the end of the file, so an error there also discards the entries already
  // gathered.
  if (entriesLeft != nullptr) {
    while (reader.next(nullptr)) ++left;
    *entriesLeft = left;
  }
  if (reader.status() != FileStatus::ok) {
    // Entries the caller had before the call stay.
    entries->resize(first);
    if (entriesLeft != nullptr) *entriesLeft = 0;
  }
  return reader.status();
}

}  // namespace zorvan
