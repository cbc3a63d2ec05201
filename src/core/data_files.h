// Where the data files are: their names, each in the program folder.
#pragma once

#include <string>

namespace zorvan {

// Names of the data files, each appended to programFolder.
inline constexpr const char* kBaseFileName = "/Baza.bzk";
inline constexpr const char* kStopWordFileName = "/Iskluchenie.txt";
inline constexpr const char* kLogFileName = "/Log.txt";
inline constexpr const char* kHistoryFileName = "/Log_Istoriya.txt";
inline constexpr const char* kParamFileName = "/par.ini";
// The program's own settings, apart from the files above.
inline constexpr const char* kSettingsFileName = "/Nastroyki.ini";
// Words no answer may hold: one word or word start a line, like the stop
// words. A folder without the file has no such words.
inline constexpr const char* kForbiddenWordsFileName = "/Zapret.txt";
// The phrases of «Чему научить?» the person put aside.
inline constexpr const char* kDismissedFileName = "/Ubrano.txt";
// Teachings that wait for the person's review («с проверкой»).
inline constexpr const char* kProposalsFileName = "/Predlozheniya.txt";

struct DataFolder {
  // Folder of the program, "/" separators, no trailing "/", as the system
  // names it: the bytes of the name on POSIX systems, UTF-8 on Windows. It
  // is not conversation text; it becomes Windows-1251 only where the bot
  // says it.
  std::string programFolder;
};

// programFolder + fileName, where fileName is one of the k...FileName names.
inline std::string dataFilePath(const DataFolder& folder, const char* fileName) {
  return folder.programFolder + fileName;
}

}  // namespace zorvan
