// Where a launch by a bare name (a file name without any folder) finds its
// file: in the folders of PATH alone, never in the current folder, which
// holds whatever the person or a downloaded archive put there. The window
// resolves the name itself and gives the shell the full path it found, so
// that the shell's own search (the current folder first) never runs.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zorvan::win32 {

// Whether name is a full path the system takes as it stands: "C:\..." or
// "C:/...", or a share "\\server\...".
bool isAbsoluteWindowsPath(std::u16string_view name);

// The full path of the first file that isFile accepts among, for each folder
// of pathVariable (";"-separated, as PATH; blanks and quotation marks around
// an entry dropped; empty and relative entries skipped) in its order: the
// folder + "\" + name, and, when name has no extension, the same with each
// extension of pathExtensions (";"-separated, as PATHEXT) in its order.
// Nothing in any text is expanded: "%" is a character like any other.
// Nothing when no folder holds such a file.
std::optional<std::u16string> findOnPath(std::u16string_view name, std::u16string_view pathVariable,
                                         std::u16string_view pathExtensions,
                                         const std::function<bool(const std::u16string&)>& isFile);

}  // namespace zorvan::win32
