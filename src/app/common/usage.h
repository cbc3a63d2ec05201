// The command line of the programs: --help and --version answer and end the
// program before any knowledge file is read or written; anything else on the
// command line is an error.
#pragma once

#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zorvan {

enum class FrontEnd { window, terminal };

// The exit status of a command line that tells the program to stop here.
inline constexpr int kUsageError = 2;

// A short Russian usage, UTF-8: what the program is, its program folder
// (where the knowledge files live) and its keys.
std::string usageText(FrontEnd frontEnd, std::string_view programName,
                      std::string_view programFolder);

// "<programName> <version>" and a line feed.
std::string versionText(std::string_view programName);

// Handles the arguments after the program's name: none lets the program run
// (nothing returned); "--help" prints the usage to out and "--version" the
// version, status 0; anything else prints what was wrong and the usage to
// err, status kUsageError. programFolder is only printed.
std::optional<int> handleCommandLine(FrontEnd frontEnd, std::string_view programName,
                                     std::span<const char* const> arguments,
                                     std::string_view programFolder, std::FILE* out,
                                     std::FILE* err);

}  // namespace zorvan
