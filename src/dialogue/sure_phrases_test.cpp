// The phrase sets of «Отвечать только уверенно» against the starter base:
// every reply is labelled (sensible, weak: it does not fit the phrase, or
// none: «Не понял...») by the answer of the record it comes from, and the
// figures with the switch off and on are printed and held to: most weak
// answers become «Не понял...», almost no sensible one is lost.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "reply/answer.h"
#include "reply/tokenize.h"
#include "testing/program_folder_fixture.h"

#if !defined(ZORVAN_DATA_DIR) || !defined(ZORVAN_PHRASE_SETS_DIR)
#error "ZORVAN_DATA_DIR and ZORVAN_PHRASE_SETS_DIR must name the starter files and the sets"
#endif

namespace zorvan {
namespace {

using testing::cp;
using testing::utf8;

const std::filesystem::path kSets = ZORVAN_PHRASE_SETS_DIR;
const char* const kSetNames[] = {"sure_phrases_first_talk.txt", "sure_phrases_world.txt"};

std::string readAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A set's lines: "phrase", or "phrase | label | answer" (UTF-8), the same
// phrase on several lines when its replies differ with the switches.
struct Labelled {
  std::vector<std::string> phrases;
  // (phrase, answer) -> label; the answer of «Не понял...» is empty.
  std::map<std::pair<std::string, std::string>, std::string> labels;
};

std::string trimmed(std::string text) {
  const auto first = text.find_first_not_of(' ');
  const auto last = text.find_last_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

Labelled readSet(const std::filesystem::path& path) {
  Labelled set;
  std::istringstream lines(readAll(path));
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    // At most three parts: the answer may hold a "|" of its own.
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
      const std::size_t bar = parts.size() < 2 ? line.find('|', start) : std::string::npos;
      parts.push_back(trimmed(line.substr(start, bar == std::string::npos ? bar : bar - start)));
      if (bar == std::string::npos) break;
      start = bar + 1;
    }
    if (set.phrases.empty() || set.phrases.back() != parts[0]) set.phrases.push_back(parts[0]);
    if (parts.size() == 3) set.labels[{parts[0], parts[2]}] = parts[1];
  }
  return set;
}

struct Figures {
  int sensible = 0;
  int weak = 0;
  int none = 0;
};

class SurePhrasesTest : public testing::ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    const std::string data = ZORVAN_DATA_DIR;
    writeFile("Baza.bzk", readAll(data + "/Baza.bzk"));
    writeFile("Iskluchenie.txt", readAll(data + "/Iskluchenie.txt"));
    start();
  }

  // The answer of the record the phrase is answered from (UTF-8), empty for
  // «Не понял...».
  std::string answerTo(const std::string& phrase) {
    state.inputText = cp(phrase);
    tokenizeInput(state, &state);
    const std::optional<int> record = findAnsweringRecord(&state, &state);
    return record ? utf8(state.answers[*record]) : std::string();
  }
};

TEST_F(SurePhrasesTest, FiguresOnThePhraseSets) {
  std::ostringstream report;
  std::string unlabelled;
  for (const int similar : {0, 1}) {
    Figures off;
    Figures on;
    int weakTurnedNone = 0;
    int sensibleLost = 0;
    for (const char* name : kSetNames) {
      const Labelled set = readSet(kSets / name);
      ASSERT_GE(set.phrases.size(), 40u) << name;
      Figures setOff;
      Figures setOn;
      for (const std::string& phrase : set.phrases) {
        state.understandSimilar = similar;
        std::string labels[2];
        for (const int sure : {0, 1}) {
          state.sureAnswersOnly = sure;
          const std::string answer = answerTo(phrase);
          // «Не понял...» needs no label.
          const auto label = set.labels.find({phrase, answer});
          if (!answer.empty() && label == set.labels.end()) {
            unlabelled += phrase + " | ? | " + answer + "\n";
            continue;
          }
          labels[sure] = answer.empty() ? "none" : label->second;
          Figures& figures = sure == 1 ? setOn : setOff;
          if (labels[sure] == "sensible") ++figures.sensible;
          if (labels[sure] == "weak") ++figures.weak;
          if (labels[sure] == "none") ++figures.none;
        }
        weakTurnedNone += labels[0] == "weak" && labels[1] == "none" ? 1 : 0;
        sensibleLost += labels[0] == "sensible" && labels[1] != "sensible" ? 1 : 0;
      }
      for (auto [all, one] : {std::pair{&off, &setOff}, std::pair{&on, &setOn}}) {
        all->sensible += one->sensible;
        all->weak += one->weak;
        all->none += one->none;
      }
      report << name << ", second look " << (similar ? "on" : "off") << ": switch off "
             << setOff.sensible << " sensible / " << setOff.none << " none / " << setOff.weak
             << " weak; on " << setOn.sensible << " / " << setOn.none << " / " << setOn.weak
             << "\n";
    }
    report << "both sets, second look " << (similar ? "on" : "off") << ": switch off "
           << off.sensible << " sensible / " << off.none << " none / " << off.weak << " weak; on "
           << on.sensible << " / " << on.none << " / " << on.weak << "; " << weakTurnedNone
           << " weak turned «Не понял...», " << sensibleLost << " sensible lost\n";
    if (!unlabelled.empty()) continue;
    // Most weak answers become «Не понял...»; at most one sensible answer in
    // twenty is lost.
    EXPECT_GT(weakTurnedNone * 2, off.weak) << "second look " << similar;
    EXPECT_LE(sensibleLost * 20, off.sensible) << "second look " << similar;
    EXPECT_EQ(on.weak + weakTurnedNone, off.weak) << "the switch made a weak answer of its own";
  }
  std::cout << report.str();
  // The lines to label, in the sets' form, as they are.
  std::cout << unlabelled;
  EXPECT_TRUE(unlabelled.empty()) << "replies without a label: printed above";
}

}  // namespace
}  // namespace zorvan
