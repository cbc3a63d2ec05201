// Reading a file of marker-prefixed lines piece by piece, with buffers of a
// fixed size, so that a reader that needs only the first entries (the stop
// words, the first 10000 records) never holds more of the file than it uses,
// however large the file is.
//
// The entries are exactly those of readMarkedLines on the same file: text
// mode (CR LF reads as "\n"), white space and blank lines before a marker
// skipped, one marker byte dropped, and with a line buffer of N bytes an
// entry of at most N - 1 bytes, the rest of the line read as a further line.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "text/text_file.h"

namespace zorvan {

// A file read in text mode piece by piece: each piece is the next run of
// the file's bytes with CR LF read as "\n". A CR that ends a piece waits for
// the next one, which tells whether it is half of a CR LF.
class TextFileReader {
 public:
  // Bytes read from the file at a time.
  static constexpr std::size_t kChunkBytes = 65536;

  // Opens path for reading (never creates it), as readTextFile does.
  explicit TextFileReader(std::string_view path, std::size_t chunkBytes = kChunkBytes);
  ~TextFileReader();
  TextFileReader(const TextFileReader&) = delete;
  TextFileReader& operator=(const TextFileReader&) = delete;

  // The next piece, never empty, valid until the next call. False at the end
  // of the file or after a read error.
  bool next(std::string_view* piece);

  // ok while and after reading without error; missing or failed when the
  // file could not be opened, failed after a read error.
  FileStatus status() const { return status_; }

 private:
  std::FILE* file_ = nullptr;
  FileStatus status_ = FileStatus::ok;
  std::vector<char> buffer_;
  bool pendingCarriageReturn_ = false;
  bool atEnd_ = false;
};

// The entries of a file of marker-prefixed lines, one after another.
class MarkedLineReader {
 public:
  // lineBufferSize is N as for readMarkedLines (kWholeLines: lines are not
  // split); of each entry only its first keptBytes bytes are held, the rest
  // is read past.
  MarkedLineReader(std::string_view path, std::size_t lineBufferSize, std::size_t keptBytes,
                   std::size_t chunkBytes = TextFileReader::kChunkBytes);

  // The next entry, cut at keptBytes, into *entry (nullptr: passed over, not
  // held). False at the end of the file or after a read error.
  bool next(std::string* entry);

  FileStatus status() const { return file_.status(); }

 private:
  // Makes at least one byte available; false at the end.
  bool available();

  TextFileReader file_;
  std::size_t lineLimit_;
  std::size_t keptBytes_;
  std::string_view piece_;
};

// Reads at most maxEntries entries of the file, each cut at keptBytes, into
// *entries (appended); the entries after those are counted in *entriesLeft
// when it is not nullptr, without being held. A read error keeps nothing.
FileStatus readFirstMarkedLines(std::string_view path, std::size_t lineBufferSize,
                                std::size_t keptBytes, std::size_t maxEntries,
                                std::vector<std::string>* entries,
                                std::size_t* entriesLeft = nullptr);

}  // namespace zorvan
