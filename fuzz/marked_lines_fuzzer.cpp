// The line reader of every data file: disk bytes in text mode, split into
// marker lines. The first input byte chooses the line buffer.
//
// Beyond not crashing: no entry is longer than the buffer allows or holds a
// line feed, text mode round-trips every byte, and the records of a file read
// whole come back unchanged from the rewrite that reordering and forgetting
// make ("!" + record, one per line), which is what keeps a rewrite from
// losing or changing a record. The file read piece by piece, whatever the
// size of the pieces, gives the entries of the file read whole.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "text/marked_line_reader.h"
#include "text/marked_lines.h"
#include "text/text_file.h"

using namespace zorvan;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static constexpr std::size_t kBuffers[] = {kWholeLines, 400, 20, 1, 2, 3, 4, 8};
  const std::size_t buffer = kBuffers[data[0] % (sizeof kBuffers / sizeof kBuffers[0])];
  const std::string_view disk(reinterpret_cast<const char*>(data) + 1, size - 1);

  const std::string text = fromDiskText(disk);
  FUZZ_CHECK(text.size() <= disk.size());
  FUZZ_CHECK(fromDiskText(toDiskText(text)) == text);

  const std::vector<std::string> entries = splitMarkedLines(text, buffer);
  std::size_t bytes = 0;
  for (const std::string& entry : entries) {
    FUZZ_CHECK(entry.find('\n') == std::string::npos);
    if (buffer != kWholeLines) FUZZ_CHECK(entry.size() <= buffer - 1);
    bytes += entry.size() + 1;  // and at least its marker
  }
  FUZZ_CHECK(bytes <= text.size());

  fuzz::writeScratchFile("/lines.txt", std::string(disk));
  const std::string path = fuzz::scratchFolder() + "/lines.txt";
  const std::size_t kept = data[0] % 7;
  for (const std::size_t piece : {std::size_t{2}, std::size_t{3}, std::size_t{64}}) {
    MarkedLineReader reader(path, buffer, kept, piece);
    std::string entry;
    std::size_t n = 0;
    while (reader.next(&entry)) {
      FUZZ_CHECK(n < entries.size() && entry == entries[n].substr(0, kept));
      ++n;
    }
    FUZZ_CHECK(n == entries.size() && reader.status() == FileStatus::ok);
  }

  if (buffer == kWholeLines) {
    std::string rewritten;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (i > 0) rewritten.push_back('\n');
      rewritten.append("!").append(entries[i]);
    }
    const std::string onDisk = toDiskText(rewritten);
    FUZZ_CHECK(splitMarkedLines(fromDiskText(onDisk), kWholeLines) == entries);
  }
  return 0;
}
