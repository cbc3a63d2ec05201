// Where a launch by a bare name (a file name without any folder) finds its
// file: in the folders of the search path (PATH) alone, never in the current
// folder, which holds whatever the person or a downloaded archive put there.
// The launchers resolve the name themselves and start the full path found,
// so that no search of the system's own (the current folder first, on
// Windows) ever runs.
//
// One search for both systems, with nothing read from the process: the
// caller gives the value of PATH (and of PATHEXT on Windows) and the check
// of a candidate file. POSIX paths are bytes (std::string), Windows paths
// UTF-16 (std::u16string), so that every name is searched exactly as the
// system spells it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zorvan {

// POSIX: the first candidate that isFile accepts among, for each folder of
// searchPath (":"-separated, entries taken as they stand) in its order, the
// folder + "/" + name. Only entries that begin with "/" count: an empty
// entry, "." or any other relative one would mean the current folder, as
// posix_spawnp and execvp take them, and is passed over. Nothing when no
// folder holds such a file, or when name is empty or holds a "/" (it is
// then no bare name).
std::optional<std::string> findOnSearchPath(std::string_view name, std::string_view searchPath,
                                            const std::function<bool(const std::string&)>& isFile);

// Windows: the first candidate that isFile accepts among, for each folder
// of searchPath (";"-separated; blanks and quotation marks around an entry
// dropped) in its order, the folder + "\" (unless it ends with "\" or "/")
// + name, and, when name has no extension, the same with each extension of
// extensions (";"-separated, as PATHEXT) in its order. Only full paths
// count (see isAbsoluteWindowsPath): an empty or relative entry is passed
// over. Nothing in any text is expanded: "%" is a character like any other.
// Nothing when no folder holds such a file, or when name is empty or holds
// a "\" or "/".
std::optional<std::u16string> findOnSearchPath(
    std::u16string_view name, std::u16string_view searchPath, std::u16string_view extensions,
    const std::function<bool(const std::u16string&)>& isFile);

// Whether name is a full Windows path that the system takes as it stands:
// "C:\..." or "C:/...", or a share "\\server\...".
bool isAbsoluteWindowsPath(std::u16string_view name);

}  // namespace zorvan
