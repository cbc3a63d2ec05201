#include "text/host_file.h"

#include <memory>
#include <string>

namespace zorvan::host {

bool mayWrite(const std::filesystem::path& file) { return fileSystem().mayWrite(file); }

bool appendBytes(const std::filesystem::path& file, std::string_view bytes) {
  const std::unique_ptr<WritableFile> out = fileSystem().openToAppend(file, true);
  if (out == nullptr) return false;
  const std::optional<std::uint64_t> oldSize = out->size();
  const bool ok = oldSize.has_value() && out->write(bytes);
  if (!ok && oldSize) {
    // Take back the part that did get written: half a record would read back
    // as a damaged record at the next start.
    out->cut(*oldSize);
  }
  return out->close() && ok;
}

Replace replaceThroughTemporary(const std::filesystem::path& file,
                                const std::filesystem::path& temporary, std::string_view bytes,
                                bool flush) {
  FileSystem& files = fileSystem();
  const NewFile made = files.createTemporary(temporary, file);
  if (made.file == nullptr) return made.refused ? Replace::noTemporary : Replace::failed;
  bool ok = made.file->write(bytes);
  if (ok && flush) ok = made.file->flush();
  ok = made.file->close() && ok;
  if (!ok) {
    files.remove(temporary);
    return Replace::failed;
  }
  switch (files.rename(temporary, file)) {
    case Renamed::done:
      return Replace::done;
    case Renamed::refused:
      // A folder with the sticky bit lets only a file's owner replace it,
      // though the person may write the file itself.
      files.remove(temporary);
      return Replace::noTemporary;
    case Renamed::failed:
      break;
  }
  files.remove(temporary);
  return Replace::failed;
}

Replace mayReplace(const std::filesystem::path& file, const std::filesystem::path& temporary) {
  FileSystem& files = fileSystem();
  const NewFile made = files.createTemporary(temporary, file);
  if (made.file == nullptr) return made.refused ? Replace::noTemporary : Replace::failed;
  made.file->close();
  files.remove(temporary);
  return files.folderLetsReplace(file) ? Replace::done : Replace::noTemporary;
}

std::optional<FileStamp> stampOf(const std::filesystem::path& file) {
  return fileSystem().stampOf(file);
}

Append appendIfUnchanged(const std::filesystem::path& file, const FileStamp& expected,
                         std::string_view bytes, FileStamp* after) {
  const std::unique_ptr<WritableFile> out = fileSystem().openToExtend(file);
  if (out == nullptr) return Append::changed;
  if (out->stamp() != expected) {
    out->close();
    return Append::changed;
  }
  bool ok = out->write(bytes);
  if (ok) {
    const std::optional<FileStamp> stamp = out->stamp();
    ok = stamp.has_value();
    if (ok) *after = *stamp;
  } else {
    out->cut(expected.size);
  }
  return out->close() && ok ? Append::done : Append::failed;
}

bool overwriteInPlace(const std::filesystem::path& file, std::string_view bytes, bool flush) {
  const std::unique_ptr<WritableFile> out = fileSystem().openToOverwrite(file);
  if (out == nullptr) return false;
  const std::optional<std::uint64_t> oldSize = out->size();
  if (!oldSize) {
    out->close();
    return false;
  }
  bool ok = true;
  const std::uint64_t size = bytes.size();
  std::string padded;
  if (size > *oldSize) {
    // A disk without room for the longer text fails here, before a byte of
    // the old text is changed. The room is reserved without making the file
    // longer: a kill before the write must not leave the old text followed
    // by zero bytes.
    ok = out->reserve(size);
  } else if (size < *oldSize) {
    padded.reserve(static_cast<std::size_t>(*oldSize));
    padded.append(bytes).append(paddingOf(static_cast<std::size_t>(*oldSize - size)));
    bytes = padded;
  }
  ok = ok && out->write(bytes);
  if (ok && *oldSize > size) ok = out->cut(size);
  if (ok && flush) ok = out->flush();
  return out->close() && ok;
}

}  // namespace zorvan::host
