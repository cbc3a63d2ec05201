#include "text/safe_rewrite.h"

#include <cstdio>
#include <random>
#include <string>
#include <system_error>

#include "text/text_file.h"
#include "text/write_faults.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace zorvan {
namespace {

bool flushToDisk(std::FILE* file) {
#ifdef _WIN32
  return _commit(_fileno(file)) == 0;
#else
  return fsync(fileno(file)) == 0;
#endif
}

std::filesystem::path temporaryBeside(const std::filesystem::path& target) {
  static std::mt19937_64 generator{std::random_device{}()};
  char suffix[32];
  std::snprintf(suffix, sizeof suffix, ".%016llx.tmp",
                static_cast<unsigned long long>(generator()));
  std::filesystem::path temp = target;
  temp += suffix;
  return temp;
}

std::FILE* createExclusive(const std::filesystem::path& path) {
#ifdef _WIN32
  return _wfopen(path.c_str(), L"wbx");
#else
  return std::fopen(path.c_str(), "wbx");
#endif
}

}  // namespace

bool rewriteFile(std::string_view path, std::string_view text, Durability durability) {
  std::filesystem::path target = hostPath(path);
  std::error_code ec;
  if (std::filesystem::is_symlink(std::filesystem::symlink_status(target, ec))) {
    // The new text replaces the file the link leads to, and the link stays;
    // a link that leads nowhere is left as it is.
    target = std::filesystem::canonical(target, ec);
    if (ec) return false;
  }
  // A folder (or anything else that is not a file) in the file's place is
  // left alone rather than replaced.
  if (std::filesystem::exists(target, ec) && !std::filesystem::is_regular_file(target, ec)) {
    return false;
  }
  if (writeOpensFail()) return false;
  const std::filesystem::path temp = temporaryBeside(target);
  std::FILE* file = createExclusive(temp);
  if (file == nullptr) return false;
  bool ok = writeBytes(file, toDiskText(text));
  ok = (std::fflush(file) == 0) && ok;
  if (ok && durability == Durability::flushToDisk) ok = flushToDisk(file);
  ok = (std::fclose(file) == 0) && ok;
  if (ok) {
    std::filesystem::rename(temp, target, ec);
    ok = !ec;
  }
  if (!ok) std::filesystem::remove(temp, ec);
  return ok;
}

}  // namespace zorvan
