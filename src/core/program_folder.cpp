#include "core/program_folder.h"

#include <algorithm>
#include <vector>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace zorvan {
namespace {

#ifdef _WIN32
// The running executable's full name in UTF-8; empty when it cannot be had.
std::string executablePath() {
  // The name may be longer than MAX_PATH (a "\\?\" start); the buffer grows
  // until the whole name fits.
  std::vector<wchar_t> name(MAX_PATH);
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) return {};
    if (length < name.size()) {
      const int units = static_cast<int>(length);
      const int bytes =
          WideCharToMultiByte(CP_UTF8, 0, name.data(), units, nullptr, 0, nullptr, nullptr);
      if (bytes <= 0) return {};
      std::string path(static_cast<std::size_t>(bytes), '\0');
      WideCharToMultiByte(CP_UTF8, 0, name.data(), units, path.data(), bytes, nullptr, nullptr);
      return path;
    }
    if (name.size() >= 32768) return {};
    name.resize(name.size() * 2);
  }
}
#elif defined(__linux__)
// The bytes of the running executable's name, links and relative starts
// resolved by the system; empty when it cannot be had.
std::string executablePath() {
  std::vector<char> name(4096);
  for (;;) {
    const ssize_t length = readlink("/proc/self/exe", name.data(), name.size());
    if (length < 0) return {};
    if (static_cast<std::size_t>(length) < name.size()) {
      return std::string(name.data(), static_cast<std::size_t>(length));
    }
    name.resize(name.size() * 2);
  }
}
#else
std::string executablePath() { return {}; }
#endif

}  // namespace

std::string folderOfExecutable(std::string_view path, PathStyle style) {
  std::string name(path);
  if (style == PathStyle::windows) {
    std::replace(name.begin(), name.end(), '\\', '/');
    if (name.starts_with("//?/UNC/")) {
      name.replace(0, 8, "//");
    } else if (name.starts_with("//?/")) {
      name.erase(0, 4);
    }
  }
  const std::size_t slash = name.rfind('/');
  if (slash == std::string::npos) return {};
  name.resize(slash);
  return name;
}

std::string executableFolder() {
#ifdef _WIN32
  constexpr PathStyle style = PathStyle::windows;
#else
  constexpr PathStyle style = PathStyle::posix;
#endif
  const std::string path = executablePath();
  // Only a full name is the executable's own: a system that gives none
  // leaves the working folder.
  const bool full = style == PathStyle::posix ? path.starts_with('/') : path.size() > 2;
  return full ? folderOfExecutable(path, style) : ".";
}

}  // namespace zorvan
