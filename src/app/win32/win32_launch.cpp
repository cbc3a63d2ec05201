#include "app/win32/win32_launch.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After windows.h.
#include <shellapi.h>

#include <optional>
#include <string_view>

#include "app/common/launch_path.h"
#include "app/common/path_search.h"
#include "app/win32/wide_text.h"

namespace zorvan::win32 {
namespace {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "UTF-16 wide characters");

std::wstring wide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }
std::u16string_view utf16(std::wstring_view text) {
  return {reinterpret_cast<const char16_t*>(text.data()), text.size()};
}

bool exists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::wstring environmentVariable(const wchar_t* name) {
  std::wstring value(GetEnvironmentVariableW(name, nullptr, 0), L'\0');
  if (value.empty()) return value;
  value.resize(GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size())));
  return value;
}

// The full path of the file to launch, exactly as named: a bare name is
// looked up in the folders of PATH alone, never in the current folder.
// Nothing when there is no such file.
std::optional<std::wstring> launchTarget(const std::wstring& file, const std::wstring& folder) {
  if (file.empty()) return std::nullopt;
  if (folder.empty()) {
    std::wstring extensions = environmentVariable(L"PATHEXT");
    if (extensions.empty()) extensions = L".COM;.EXE;.BAT;.CMD";
    const std::optional<std::u16string> found =
        findOnSearchPath(utf16(file), utf16(environmentVariable(L"PATH")), utf16(extensions),
                         [](const std::u16string& path) { return exists(wide(path)); });
    if (!found) return std::nullopt;
    return wide(*found);
  }
  std::wstring path = folder;
  if (path.back() != L'/' && path.back() != L'\\') path += L'\\';
  path += file;
  if (!exists(path)) return std::nullopt;
  return path;
}

// Whether the shell would read an environment variable into the path: it
// then starts another file than the one named.
bool shellWouldExpand(const std::wstring& path) {
  std::wstring expanded(32768, L'\0');
  const DWORD length =
      ExpandEnvironmentStringsW(path.c_str(), expanded.data(), static_cast<DWORD>(expanded.size()));
  return length == 0 || length > expanded.size() || expanded.c_str() != path;
}

}  // namespace

bool Win32Launcher::launch(const std::string& file, const std::string& folder,
                           const std::string& programFolder) {
  const std::wstring wideFolder =
      wide(utf8ToUtf16(launchFolder(folder, programFolder, PathStyle::windows)));
  const std::optional<std::wstring> target = launchTarget(wide(cp1251ToUtf16(file)), wideFolder);
  if (!target || shellWouldExpand(*target)) return false;
  const std::wstring& wideFile = *target;
  SHELLEXECUTEINFOW launch = {};
  launch.cbSize = sizeof launch;
  // The failure is told in the pane; no message box of the shell's own
  // stops the conversation.
  launch.fMask = SEE_MASK_FLAG_NO_UI;
  launch.lpVerb = L"open";
  launch.lpFile = wideFile.c_str();
  launch.lpDirectory = wideFolder.empty() ? nullptr : wideFolder.c_str();
  launch.nShow = SW_SHOWNORMAL;
  const bool started = ShellExecuteExW(&launch) && reinterpret_cast<INT_PTR>(launch.hInstApp) > 32;
  if (started) ++started_;
  return started;
}

}  // namespace zorvan::win32
