#include "core/program_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zorvan {
namespace {

TEST(DeriveProgramFolder, DropsTheFirstCharacterAndCutsAtTheLastSlash) {
  struct Case {
    const char* commandLine;
    const char* folder;
  } cases[] = {
      {"\"C:\\Bot\\bot.exe\"", "C:/Bot"},
      {"\"C:\\bot.exe\"", "C:"},
      {"C:\\Bot\\bot.exe", ":/Bot"},
      {"\"C:\\Bot\\bot.exe\" D:\\x\\y.txt", "C:/Bot/bot.exe\" D:/x"},
      {"\"bot.exe\"", ""},
      {"\"/home/ann/Zorvan/zorvan\"", "/home/ann/Zorvan"},
      {"", ""},
      {"\"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commandLine);
    EXPECT_EQ(deriveProgramFolder(c.commandLine), c.folder);
  }
}

TEST(DeriveProgramFolder, ReadsAtMost2999Characters) {
  const std::string longLine = "\"" + std::string(3000, 'a') + "/b/c.exe\"";
  EXPECT_EQ(deriveProgramFolder(longLine), "");  // the slashes lie past the work buffer
  const std::string fits = "\"/x/" + std::string(2000, 'a') + "/bot\"";
  EXPECT_EQ(deriveProgramFolder(fits), "/x/" + std::string(2000, 'a'));
}

#ifdef __linux__
// The folder of the running program, whatever the working folder: the test
// program itself lies in it.
TEST(ExecutableFolder, HoldsTheRunningProgram) {
  const std::string folder = executableFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.front(), '/');
  EXPECT_NE(folder.back(), '/');
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
  EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::path(folder) / self.filename(), self));
}
#endif

}  // namespace
}  // namespace zorvan
