// Start-up on data files far larger than anything they can hold: memory must
// stay bounded by what is kept, whatever the files' size. Each start-up runs
// in a child process, which reports the growth of its peak resident memory;
// it can be held to a limit of address space, as a person's session may be.
#include <gtest/gtest.h>

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "dialogue/lifecycle.h"
#include "testing/program_folder_fixture.h"

namespace zorvan {
namespace {

using testing::cp;

// A field of /proc/self/status, in kB.
long statusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(field) + ":";
  while (std::getline(status, line)) {
    if (line.rfind(prefix, 0) == 0) return std::stol(line.substr(prefix.size()));
  }
  return -1;
}

struct StartUpFigures {
  long peakGrowthKb = -1;
  double seconds = 0;
  int recordCount = 0;
  int stopWordCount = 0;
  int learningCursor = 0;
  int understandSimilar = -1;
  std::size_t firstStopWordSize = 0;
};

class HugeFilesTest : public testing::ProgramFolderTest {
 protected:
  // Makes name a sparse file of 2 GiB (or the size given) that begins with
  // prefix.
  void writeSparse(const std::string& name, std::string_view prefix,
                   std::uintmax_t size = std::uintmax_t{2} << 30) {
    writeFile(name, prefix);
    std::filesystem::resize_file(folder / name, size);
  }

  // Runs the start-up in a child process: the peak resident memory is reset
  // there first, so what it reports is what the start-up itself needs. With
  // moreAddressSpace, the child may map no more than that beyond what the
  // test program has mapped already: memory it cannot get ends it, and the
  // start-up counts as failed.
  StartUpFigures startInChild(std::optional<rlim_t> moreAddressSpace = std::nullopt) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {};
    const std::string programFolder = testing::coreName(folder);
    const pid_t child = fork();
    if (child == 0) {
      close(pipeEnds[0]);
      if (moreAddressSpace) {
        const rlim_t bytes = static_cast<rlim_t>(statusKb("VmSize")) * 1024 + *moreAddressSpace;
        const rlimit limit{bytes, bytes};
        if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(2);
      }
      const long before = statusKb("VmRSS");
      if (std::FILE* clear = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", clear);  // resets the peak to the memory now resident
        std::fclose(clear);
      }
      const auto started = std::chrono::steady_clock::now();
      ChatState child;
      // The child ends here whatever happens: a failure thrown out of the
      // start-up must not reach the test framework's copy in this process.
      try {
        startUp(&child, programFolder);
      } catch (...) {
        _exit(3);
      }
      const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
      StartUpFigures figures;
      figures.peakGrowthKb = statusKb("VmHWM") - before;
      figures.seconds = took.count();
      figures.recordCount = child.recordCount;
      figures.stopWordCount = child.stopWordCount;
      figures.learningCursor = child.learningCursor;
      figures.understandSimilar = child.understandSimilar;
      figures.firstStopWordSize = child.stopWords.empty() ? 0 : child.stopWords[0].size();
      const ssize_t written = write(pipeEnds[1], &figures, sizeof figures);
      _exit(written == sizeof figures ? 0 : 1);
    }
    close(pipeEnds[1]);
    StartUpFigures figures;
    const ssize_t got = read(pipeEnds[0], &figures, sizeof figures);
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(got == sizeof figures && WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::printf("start-up: %.2f s, peak resident memory grew by %.1f MB\n", figures.seconds,
                static_cast<double>(figures.peakGrowthKb) / 1024.0);
    return figures;
  }

  // Far below the 2 GiB of each file; generous for sanitizer builds, and
  // twice that under ThreadSanitizer, whose shadow of every touched page
  // counts as resident.
#if defined(__SANITIZE_THREAD__)
  static constexpr long kBoundKb = 320 * 1024;
#else
  static constexpr long kBoundKb = 160 * 1024;
#endif
};

TEST_F(HugeFilesTest, StopWordsAndParamFileOfTwoGigabytesAreReadOnlyAsFarAsTheyMatter) {
  writeFile("Baza.bzk", "!" + cp("Привет#Привет"));
  struct Case {
    const char* what;
    std::string stopWords;
    std::string param;
    int stopWordCount;
    std::size_t firstStopWordSize;
    int learningCursor;
  } cases[] = {
      // Bytes of zero: each entry is 19 of them after a zero marker; the
      // number is 0, the first byte being no digit.
      {"zero bytes", "", "", 500, 19, 0},
      {"real entries first", "!a\r\n!bb\r\n", "  \r\n-0000042", 500, 1, -1},
      {"a number then zero bytes", "!" + std::string(25, 'x') + "\r\n", "17", 500, 19, 17},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeSparse("Iskluchenie.txt", c.stopWords);
    writeSparse("par.ini", c.param);
    const StartUpFigures figures = startInChild();
    EXPECT_EQ(figures.recordCount, 1);
    EXPECT_EQ(figures.stopWordCount, c.stopWordCount);
    EXPECT_EQ(figures.firstStopWordSize, c.firstStopWordSize);
    EXPECT_EQ(figures.learningCursor, c.learningCursor);
    EXPECT_GE(figures.peakGrowthKb, 0);
    EXPECT_LT(figures.peakGrowthKb, kBoundKb);
  }
}

// A settings file of 6 GiB (sparse: an archive carries it in a few bytes)
// under a limit of 512 MiB of address space for the start-up: it finishes,
// and the setting comes from the file's beginning.
TEST_F(HugeFilesTest, SettingsFileOfSixGigabytesUnderAMemoryLimit) {
  writeFile("Baza.bzk", "!" + cp("Привет#Привет"));
  struct Case {
    const char* what;
    std::string beginning;
    int understandSimilar;
  } cases[] = {
      {"zero bytes", "", 0},
      {"the setting on, then zero bytes", "PonimatPohozhie=1\r\n", 1},
      {"the setting off, then zero bytes", "  PonimatPohozhie=0\r\n", 0},
  };
  // A sanitizer's shadow memory takes terabytes of address space: there the
  // resident memory alone is measured.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  const std::optional<rlim_t> limit;
#else
  const std::optional<rlim_t> limit = rlim_t{512} << 20;
#endif
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeSparse("Nastroyki.ini", c.beginning, std::uintmax_t{6} << 30);
    const StartUpFigures figures = startInChild(limit);
    EXPECT_EQ(figures.recordCount, 1);
    EXPECT_EQ(figures.understandSimilar, c.understandSimilar);
    EXPECT_GE(figures.peakGrowthKb, 0);
    EXPECT_LT(figures.peakGrowthKb, kBoundKb);
  }
}

TEST_F(HugeFilesTest, BaseOfTwoGigabytesHoldsOnlyItsFirstRecords) {
  // 10001 records of 3000 bytes, then 2 GiB of zero bytes on one line.
  std::string records;
  for (int i = 0; i < 10001; ++i) {
    records += "!" + std::to_string(i) + "#" + std::string(2990, 'w') + "\r\n";
  }
  writeSparse("Baza.bzk", records);
  writeFile("Iskluchenie.txt", "!w\r\n");
  const StartUpFigures figures = startInChild();
  EXPECT_EQ(figures.recordCount, 10000);
  EXPECT_GE(figures.peakGrowthKb, 0);
  EXPECT_LT(figures.peakGrowthKb, kBoundKb);
}

}  // namespace
}  // namespace zorvan
#endif
