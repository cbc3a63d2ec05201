// Speed and memory of the dialogue core on a full knowledge base: the indexed
// matcher the program uses beside the reference matcher (the plain loops over
// every word of every variant), start-up, reordering and resident memory.
// Ends with a summary of the figures against their targets.
//
//   zorvan_bench [Google Benchmark flags]
//   zorvan_bench --hold-base FOLDER   (used by the memory rows: starts the core
//                                      on FOLDER and prints its resident memory)
//   zorvan_bench --write-bases FOLDER (writes the synthetic bases into
//                                      FOLDER/realistic, worst and frequent)
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "base/reorder.h"
#include "base/stop_words.h"
#include "base_generator.h"
#include "core/platform.h"
#include "dialogue/lifecycle.h"
#include "dialogue/turn.h"
#include "editor_rows.h"
#include "reply/answer.h"
#include "reply/matcher.h"
#include "reply/reference_matcher.h"
#include "reply/tokenize.h"
#include "state/chat_state.h"
#include "testing/null_platform.h"
#include "what_to_teach_rows.h"

extern char** environ;

namespace zorvan::bench {
namespace {

namespace fs = std::filesystem;

// The program folder as the dialogue takes it: the name the system gives it.
std::string programFolderOf(const fs::path& folder) { return folder.string(); }

// The synthetic bases, generated once per run into a temporary folder, and
// the states holding them, loaded when first needed.
class Bases {
 public:
  Bases() {
    root_ = fs::temp_directory_path() / ("zorvan-bench-" + std::to_string(getpid()));
    realistic = generateRealisticBase(1);
    worst = generateWorstCaseBase(2);
    frequent = generateFrequentWordBase(3);
    distinct = generateDistinctWordBase();
    writeBase(realistic, realisticFolder());
    writeBase(frequent, frequentFolder());
    writeBase(worst, worstFolder());
    // The base of distinct words with the second look on.
    writeBase(distinct, distinctFolder());
    std::ofstream(distinctFolder() / "Nastroyki.ini", std::ios::binary) << "PonimatPohozhie=1\r\n";
    // The base file is not needed in memory again.
    distinct.baseFile.clear();
    distinct.baseFile.shrink_to_fit();
    // The same realistic base in a folder whose settings turn the second
    // look on.
    writeBase(realistic, realisticSimilarFolder());
    std::ofstream(realisticSimilarFolder() / "Nastroyki.ini", std::ios::binary)
        << "PonimatPohozhie=1\r\n";
    fs::create_directories(reorderFolder());
  }
  ~Bases() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  fs::path realisticFolder() const { return root_ / "realistic"; }
  fs::path realisticSimilarFolder() const { return root_ / "realistic-similar"; }
  fs::path worstFolder() const { return root_ / "worst"; }
  fs::path reorderFolder() const { return root_ / "reorder"; }
  fs::path frequentFolder() const { return root_ / "frequent"; }
  fs::path distinctFolder() const { return root_ / "distinct"; }

  ChatState* realisticState() { return loaded(&realisticState_, realisticFolder()); }
  ChatState* realisticSimilarState() {
    return loaded(&realisticSimilarState_, realisticSimilarFolder());
  }
  ChatState* worstState() { return loaded(&worstState_, worstFolder()); }
  ChatState* frequentState() { return loaded(&frequentState_, frequentFolder()); }
  ChatState* distinctState() { return loaded(&distinctState_, distinctFolder()); }

  GeneratedBase realistic;
  GeneratedBase worst;
  GeneratedBase frequent;
  GeneratedBase distinct;

 private:
  static ChatState* loaded(std::unique_ptr<ChatState>* state, const fs::path& folder) {
    if (!*state) {
      *state = std::make_unique<ChatState>();
      startUp(state->get(), programFolderOf(folder));
    }
    return state->get();
  }

  fs::path root_;
  std::unique_ptr<ChatState> realisticState_;
  std::unique_ptr<ChatState> realisticSimilarState_;
  std::unique_ptr<ChatState> worstState_;
  std::unique_ptr<ChatState> frequentState_;
  std::unique_ptr<ChatState> distinctState_;
};

Bases& bases() {
  static Bases instance;
  return instance;
}

using Matcher = std::optional<int> (*)(ChatState*);

std::optional<int> indexedMatcher(ChatState* state) { return findBestRecord(state, state); }
// The reply's record with «Отвечать только уверенно» on: the match, then
// the judgement of the words it rests on.
std::optional<int> sureMatcher(ChatState* state) {
  state->sureAnswersOnly = 1;
  const std::optional<int> best = findAnsweringRecord(state, state);
  state->sureAnswersOnly = 0;
  return best;
}
std::optional<int> referenceMatcher(ChatState* state) {
  return findBestRecordReference(*state, state);
}

// Postings (variants holding one of the phrase's counted words) the indexed
// matcher visits for one phrase.
double placesVisited(ChatState* state, const std::string& phrase) {
  state->inputText = phrase;
  tokenizeInput(*state, state);
  std::vector<WordId> keys;
  double places = 0;
  for (const std::string& word : state->inputWords) {
    const WordId key = state->variantWords.findKey(word);
    if (key == kNoWord || isStopWord(*state, word)) continue;
    if (std::find(keys.begin(), keys.end(), key) != keys.end()) continue;
    keys.push_back(key);
    places += static_cast<double>(state->variantWords.postingsOf(key).size());
  }
  return places;
}

// One reply per iteration: the phrase is split into words and matched. The
// phrases are taken in turn.
void replies(benchmark::State& run, ChatState* state, const std::vector<std::string>& phrases,
             Matcher match, bool withoutStopWords) {
  const int stopWords = state->stopWordCount;
  if (withoutStopWords) state->stopWordCount = 0;
  std::size_t next = 0;
  double matched = 0;
  for (auto _ : run) {
    state->inputText = phrases[next++ % phrases.size()];
    tokenizeInput(*state, state);
    const std::optional<int> best = match(state);
    benchmark::DoNotOptimize(best);
    matched += best.has_value() ? 1 : 0;
  }
  double places = 0;
  for (const std::string& phrase : phrases) places += placesVisited(state, phrase);
  state->stopWordCount = stopWords;
  run.counters["matched"] = matched / static_cast<double>(run.iterations());
  run.counters["places"] = places / static_cast<double>(phrases.size());
}

// One whole reply: matching, the choice among records of the same question,
// and the answer said into the pane.
void wholeReplies(benchmark::State& run, ChatState* state,
                  const std::vector<std::string>& phrases) {
  testing::NullPlatform platform;
  std::size_t next = 0;
  for (auto _ : run) {
    state->inputText = phrases[next++ % phrases.size()];
    tokenizeInput(*state, state);
    replyToPhrase(state, state, state, *state, &platform);
    state->displayText.clear();
  }
  state->awaitingAnswer = 0;
}

// One whole turn of the dialogue, as Enter in the input box gives it: the
// phrase sentence-cased, split and matched, the answer said, and "Log.txt"
// rewritten. The conversation is cut back now and then, so the log stays the
// size of a conversation rather than growing with the run.
void wholeTurns(benchmark::State& run, ChatState* state, const std::string& phrase) {
  testing::NullPlatform platform;
  std::size_t turns = 0;
  for (auto _ : run) {
    state->inputText = phrase;
    processTurn(state, &platform);
    if (++turns % 64 == 0) {
      state->logBuffer.clear();
      state->displayText.clear();
      state->turnWeight = 0;
    }
  }
  run.counters["log_kB"] = static_cast<double>(state->logBuffer.size()) / 1e3;
  state->logBuffer.clear();
  state->displayText.clear();
  state->awaitingAnswer = 0;
}

// Phrases the base's matching does not understand, as people mistype: the
// realistic phrases with each word changed (an ending added, two letters
// swapped, a smiley after it), kept only where nothing matches them.
std::vector<std::string> missedPhrases(ChatState* state, const std::vector<std::string>& phrases) {
  std::vector<std::string> missed;
  int k = 0;
  for (const std::string& phrase : phrases) {
    std::string changed;
    std::size_t start = 0;
    while (start <= phrase.size()) {
      std::size_t end = phrase.find(' ', start);
      if (end == std::string::npos) end = phrase.size();
      std::string word = phrase.substr(start, end - start);
      switch (k++ % 3) {
        case 0:
          word += static_cast<char>(0xF3);  // у
          break;
        case 1:
          if (word.size() >= 3) std::swap(word[1], word[2]);
          break;
        default:
          word += ")";
      }
      changed.append(changed.empty() ? "" : " ").append(word);
      start = end + 1;
    }
    state->inputText = changed;
    tokenizeInput(*state, state);
    if (!findBestRecord(state, state)) missed.push_back(changed);
  }
  return missed;
}

// One reply to a phrase nothing matches per iteration, with the second look
// on or off; the phrases are taken in turn.
void missedReplies(benchmark::State& run, ChatState* state, const std::vector<std::string>& phrases,
                   bool secondLook) {
  if (phrases.empty()) {
    run.SkipWithError("no phrase was missed");
    return;
  }
  state->understandSimilar = secondLook ? 1 : 0;
  std::size_t next = 0;
  double understood = 0;
  for (auto _ : run) {
    state->inputText = phrases[next];
    next = (next + 1) % phrases.size();
    tokenizeInput(*state, state);
    const std::optional<int> record = findAnsweringRecord(state, state);
    if (record) ++understood;
    benchmark::DoNotOptimize(record);
  }
  run.counters["understood"] = understood / static_cast<double>(run.iterations());
  run.counters["phrases"] = static_cast<double>(phrases.size());
  run.counters["near_miss_index_MB"] = static_cast<double>(state->nearMissIndex.bytesHeld()) / 1e6;
}

// The first phrase nothing matches after start-up, with the second look on:
// it builds the second look's index.
void firstMisses(benchmark::State& run, const fs::path& folder, const std::string& phrase) {
  const std::string programFolder = programFolderOf(folder);
  for (auto _ : run) {
    run.PauseTiming();
    auto state = std::make_unique<ChatState>();
    startUp(state.get(), programFolder);
    state->understandSimilar = 1;
    run.ResumeTiming();
    state->inputText = phrase;
    tokenizeInput(*state, state.get());
    benchmark::DoNotOptimize(findAnsweringRecord(state.get(), state.get()));
    run.PauseTiming();
    state.reset();
    run.ResumeTiming();
  }
}

void startUps(benchmark::State& run, const fs::path& folder, const GeneratedBase& base) {
  const std::string programFolder = programFolderOf(folder);
  std::unique_ptr<ChatState> state;
  for (auto _ : run) {
    state = std::make_unique<ChatState>();
    startUp(state.get(), programFolder);
    benchmark::DoNotOptimize(state->recordCount);
    run.PauseTiming();
    state.reset();
    run.ResumeTiming();
  }
  state = std::make_unique<ChatState>();
  startUp(state.get(), programFolder);
  run.counters["records"] = state->recordCount;
  run.counters["words"] = static_cast<double>(state->variantWords.occurrenceCount());
  run.counters["distinct"] = static_cast<double>(state->variantWords.wordCount());
  run.counters["index_MB"] = static_cast<double>(state->variantWords.bytesHeld()) / 1e6;
  run.counters["longest_line"] = static_cast<double>(base.longestLine);
}

void reorders(benchmark::State& run) {
  const fs::path folder = bases().reorderFolder();
  const std::string& file = bases().realistic.baseFile;
  ChatState state;
  state.programFolder = folder.string();
  for (auto _ : run) {
    run.PauseTiming();
    std::ofstream(folder / "Baza.bzk", std::ios::binary | std::ios::trunc) << file;
    run.ResumeTiming();
    reorderKnowledgeBase(&state, state);
  }
  run.counters["records"] = bases().realistic.records;
}

// Resident memory, in kB, from /proc/self/status: "VmRSS" or "VmHWM".
long statusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(field) + ":";
  while (std::getline(status, line)) {
    if (line.rfind(prefix, 0) == 0) return std::stol(line.substr(prefix.size()));
  }
  return -1;
}

// The --hold-base child: a fresh process that starts the core on a base
// folder and reports its resident memory before and after, and its peak.
// Also times that start-up: the first in a process, the one a person waits
// for, pays for every page of memory it touches. With the second look on,
// its index is built by the first phrase nothing matches (missed, or
// "бегемотик"): that phrase is said too, and what it took is reported apart,
// the peak memory having been reset to what was resident before it.
int holdBase(const char* folder, const char* missed) {
  const long before = statusKb("VmRSS");
  const auto started = std::chrono::steady_clock::now();
  const std::clock_t cpuStarted = std::clock();
  auto state = std::make_unique<ChatState>();
  startUp(state.get(), programFolderOf(folder));
  // The start-up alone: the first miss below is timed apart.
  const double cpuMs = 1e3 * static_cast<double>(std::clock() - cpuStarted) / CLOCKS_PER_SEC;
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - started;
  const long afterStartUp = statusKb("VmRSS");
  double missMs = 0;
  long missPeak = afterStartUp;
  if (state->understandSimilar == 1) {
    if (std::FILE* clear = std::fopen("/proc/self/clear_refs", "w")) {
      std::fputs("5", clear);  // the peak becomes what is resident now
      std::fclose(clear);
    }
    const auto missStarted = std::chrono::steady_clock::now();
    state->inputText = missed != nullptr ? missed : "\xE1\xE5\xE3\xE5\xEC\xEE\xF2\xE8\xEA";
    tokenizeInput(*state, state.get());
    benchmark::DoNotOptimize(findAnsweringRecord(state.get(), state.get()));
    missMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - missStarted)
            .count();
    missPeak = statusKb("VmHWM");
  }
  const long after = statusKb("VmRSS");
  std::printf("%ld %ld %ld %d %f %f %ld %ld %f\n", before, after, statusKb("VmHWM"),
              state->recordCount, took.count(), cpuMs, afterStartUp, missPeak, missMs);
  return 0;
}

void residentMemory(benchmark::State& run, const fs::path& folder, const std::string& missed = "") {
  long before = 0, after = 0, peak = 0, afterStartUp = 0, missPeak = 0;
  int records = 0;
  double startUpMs = 0;
  double startUpCpuMs = 0;
  double missMs = 0;
  for (auto _ : run) {
    int out[2];
    if (pipe(out) != 0) {
      run.SkipWithError("pipe failed");
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::string folderArg = folder.string();
    std::vector<char*> argv = {const_cast<char*>(self.c_str()), const_cast<char*>("--hold-base"),
                               const_cast<char*>(folderArg.c_str())};
    if (!missed.empty()) argv.push_back(const_cast<char*>(missed.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buffer[256];
    ssize_t n;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0) text.append(buffer, buffer + n);
    close(out[0]);
    int status = 0;
    if (spawned == 0) waitpid(child, &status, 0);
    std::istringstream fields(text);
    if (spawned != 0 || !(fields >> before >> after >> peak >> records >> startUpMs >>
                          startUpCpuMs >> afterStartUp >> missPeak >> missMs)) {
      run.SkipWithError("the measuring process failed");
      return;
    }
  }
  run.counters["rss_MB"] = static_cast<double>(after) / 1024.0;
  run.counters["base_MB"] = static_cast<double>(after - before) / 1024.0;
  run.counters["peak_MB"] = static_cast<double>(peak) / 1024.0;
  run.counters["records"] = records;
  run.counters["first_startup_ms"] = startUpMs;
  run.counters["first_startup_cpu_ms"] = startUpCpuMs;
  if (missMs > 0) {
    run.counters["first_miss_ms"] = missMs;
    // What the first miss adds to the memory of the started program, at its
    // peak and after it.
    run.counters["first_miss_peak_MB"] = static_cast<double>(missPeak - afterStartUp) / 1024.0;
    run.counters["first_miss_kept_MB"] = static_cast<double>(after - afterStartUp) / 1024.0;
  }
}

std::string joined(const std::vector<std::string>& words, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out.append(i ? " " : "").append(words[i]);
  return out;
}

// Replies to the phrase of a base's most frequent words, by both matchers;
// gives the phrase.
std::shared_ptr<std::vector<std::string>> registerMostFrequentWords(
    const std::string& baseName, ChatState* (Bases::*state)(), const GeneratedBase& base, int words,
    benchmark::TimeUnit unit, int referenceRepetitions) {
  auto phrases = std::make_shared<std::vector<std::string>>(
      std::vector<std::string>{joined(base.vocabulary, words)});
  for (const bool indexed : {true, false}) {
    const std::string name = "reply/" + baseName + "/" + std::to_string(words) + "w/" +
                             (indexed ? "indexed" : "reference");
    benchmark::RegisterBenchmark(name.c_str(),
                                 [phrases, indexed, state](benchmark::State& run) {
                                   replies(run, (bases().*state)(), *phrases,
                                           indexed ? indexedMatcher : referenceMatcher, false);
                                 })
        ->Unit(unit)
        ->Repetitions(indexed ? 5 : referenceRepetitions)
        ->ReportAggregatesOnly(true);
  }
  const std::string sure =
      "reply/" + baseName + "/" + std::to_string(words) + "w/indexed/sure_answers_only";
  benchmark::RegisterBenchmark(sure.c_str(),
                               [phrases, state](benchmark::State& run) {
                                 replies(run, (bases().*state)(), *phrases, sureMatcher, false);
                               })
      ->Unit(unit)
      ->Repetitions(5)
      ->ReportAggregatesOnly(true);
  return phrases;
}

// The base where every word is distinct, with the second look on: the first
// phrase nothing matches after start-up builds the second look's index of
// four million words; the misses after it use that index.
void registerDistinctWordRows() {
  auto phrase = std::make_shared<std::string>(mistypedPhrase(bases().distinct.vocabulary));
  benchmark::RegisterBenchmark(
      "reply/distinct/20w/miss/second_look/first_after_startup",
      [phrase](benchmark::State& run) { firstMisses(run, bases().distinctFolder(), *phrase); })
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1)
      ->Repetitions(3)
      ->ReportAggregatesOnly(true);
  benchmark::RegisterBenchmark("reply/distinct/20w/miss/second_look",
                               [phrase](benchmark::State& run) {
                                 missedReplies(run, bases().distinctState(), {*phrase}, true);
                               })
      ->Unit(benchmark::kMillisecond)
      ->Repetitions(3)
      ->ReportAggregatesOnly(true);
  benchmark::RegisterBenchmark(
      "memory/distinct/second_look",
      [phrase](benchmark::State& run) { residentMemory(run, bases().distinctFolder(), *phrase); })
      ->Iterations(1)
      ->Repetitions(3)
      ->ReportAggregatesOnly(true)
      ->Unit(benchmark::kMillisecond);
}

void registerAll() {
  const int counts[] = {1, 5, 20};
  for (const int words : counts) {
    // Realistic phrases are drawn from the base's vocabulary by frequency.
    auto phrases = std::make_shared<std::vector<std::string>>(
        generatePhrases(bases().realistic, words, 101, 100 + words));
    for (const bool indexed : {true, false}) {
      const std::string name =
          "reply/realistic/" + std::to_string(words) + "w/" + (indexed ? "indexed" : "reference");
      benchmark::RegisterBenchmark(name.c_str(),
                                   [phrases, indexed](benchmark::State& run) {
                                     replies(run, bases().realisticState(), *phrases,
                                             indexed ? indexedMatcher : referenceMatcher, false);
                                   })
          ->Unit(benchmark::kMicrosecond)
          ->Repetitions(5)
          ->ReportAggregatesOnly(true);
      if (words == 5) {
        benchmark::RegisterBenchmark((name + "/no_stop_words").c_str(),
                                     [phrases, indexed](benchmark::State& run) {
                                       replies(run, bases().realisticState(), *phrases,
                                               indexed ? indexedMatcher : referenceMatcher, true);
                                     })
            ->Unit(benchmark::kMicrosecond)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
      }
    }
    benchmark::RegisterBenchmark(
        ("reply/realistic/" + std::to_string(words) + "w/indexed/sure_answers_only").c_str(),
        [phrases](benchmark::State& run) {
          replies(run, bases().realisticState(), *phrases, sureMatcher, false);
        })
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    if (words == 5) {
      // Misses: the plain matching alone, and with the second look.
      for (const bool secondLook : {false, true}) {
        const std::string name =
            std::string("reply/realistic/5w/miss/") + (secondLook ? "second_look" : "plain");
        benchmark::RegisterBenchmark(name.c_str(),
                                     [phrases, secondLook](benchmark::State& run) {
                                       ChatState* state = bases().realisticSimilarState();
                                       static const std::vector<std::string> missed =
                                           missedPhrases(state, *phrases);
                                       missedReplies(run, state, missed, secondLook);
                                     })
            ->Unit(benchmark::kMicrosecond)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
      }
      benchmark::RegisterBenchmark(
          "reply/realistic/5w/miss/second_look/first_after_startup",
          [phrases](benchmark::State& run) {
            ChatState* state = bases().realisticSimilarState();
            static const std::vector<std::string> missed = missedPhrases(state, *phrases);
            firstMisses(run, bases().realisticSimilarFolder(), missed.at(0));
          })
          ->Unit(benchmark::kMillisecond)
          ->Repetitions(3)
          ->ReportAggregatesOnly(true);
      benchmark::RegisterBenchmark("reply/realistic/5w/indexed/whole_reply",
                                   [phrases](benchmark::State& run) {
                                     wholeReplies(run, bases().realisticState(), *phrases);
                                   })
          ->Unit(benchmark::kMicrosecond)
          ->Repetitions(5)
          ->ReportAggregatesOnly(true);
    }
  }
  for (const int words : counts) {
    // The worst case: the most frequent words of the base.
    registerMostFrequentWords("worst", &Bases::worstState, bases().worst, words,
                              benchmark::kMillisecond, 3);
  }
  for (const int words : counts) {
    // A stop list of three words leaves the base's most frequent words in the
    // phrase: they are in a good part of all variants.
    auto phrases = registerMostFrequentWords("frequent", &Bases::frequentState, bases().frequent,
                                             words, benchmark::kMicrosecond, 5);
    if (words == 5) {
      benchmark::RegisterBenchmark("turn/frequent/5w",
                                   [phrases](benchmark::State& run) {
                                     wholeTurns(run, bases().frequentState(), (*phrases)[0]);
                                   })
          ->Unit(benchmark::kMicrosecond)
          ->Repetitions(5)
          ->ReportAggregatesOnly(true);
    }
  }
  benchmark::RegisterBenchmark(
      "startup/realistic",
      [](benchmark::State& run) { startUps(run, bases().realisticFolder(), bases().realistic); })
      ->Unit(benchmark::kMillisecond)
      ->Repetitions(5)
      ->ReportAggregatesOnly(true);
  benchmark::RegisterBenchmark("startup/realistic/second_look",
                               [](benchmark::State& run) {
                                 startUps(run, bases().realisticSimilarFolder(), bases().realistic);
                               })
      ->Unit(benchmark::kMillisecond)
      ->Repetitions(5)
      ->ReportAggregatesOnly(true);
  benchmark::RegisterBenchmark(
      "startup/worst",
      [](benchmark::State& run) { startUps(run, bases().worstFolder(), bases().worst); })
      ->Unit(benchmark::kMillisecond)
      ->Repetitions(3)
      ->ReportAggregatesOnly(true);
  benchmark::RegisterBenchmark("reorder/realistic", reorders)
      ->Unit(benchmark::kMillisecond)
      ->Repetitions(5)
      ->ReportAggregatesOnly(true);
  benchmark::RegisterBenchmark(
      "memory/realistic",
      [](benchmark::State& run) { residentMemory(run, bases().realisticFolder()); })
      ->Iterations(1)
      ->Repetitions(5)
      ->ReportAggregatesOnly(true)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(
      "memory/realistic/second_look",
      [](benchmark::State& run) { residentMemory(run, bases().realisticSimilarFolder()); })
      ->Iterations(1)
      ->Repetitions(5)
      ->ReportAggregatesOnly(true)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(
      "memory/worst", [](benchmark::State& run) { residentMemory(run, bases().worstFolder()); })
      ->Iterations(1)
      ->Repetitions(5)
      ->ReportAggregatesOnly(true)
      ->Unit(benchmark::kMillisecond);
  registerDistinctWordRows();
}

// The console table, and the figures kept for the summary: the median wall
// and CPU time of each row (its only times when it has no repetitions) and
// its counters.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  SummaryReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
      if (!single && run.aggregate_name != "median") continue;
      const std::string name = run.run_name.function_name;
      const double perMs = benchmark::GetTimeUnitMultiplier(run.time_unit) / 1e3;
      figures_[name] = {run.GetAdjustedRealTime() / perMs, run.GetAdjustedCPUTime() / perMs};
      for (const auto& [counter, value] : run.counters) counters_[name][counter] = value.value;
    }
  }

  void printSummary() const {
    std::string load;
    std::getline(std::ifstream("/proc/loadavg"), load);
    std::printf("\nSummary: medians of this run, wall time (CPU time); load average now %s\n",
                load.substr(0, load.find(' ')).c_str());
    const auto verdict = [](bool met) { return met ? "met" : "NOT MET"; };
    // The reply of the base's most frequent words, with three stop words.
    for (const int words : {1, 5, 20}) {
      const std::string row = "reply/frequent/" + std::to_string(words) + "w/";
      const Figure* fast = find(row + "indexed");
      const Figure* plain = find(row + "reference");
      if (!fast || !plain) continue;
      const double ratio = plain->wallMs / fast->wallMs;
      std::printf(
          "  reply of the %d most frequent words, three stop words: indexed %.4f ms (%.4f), "
          "reference %.2f ms (%.2f): %.0fx faster",
          words, fast->wallMs, fast->cpuMs, plain->wallMs, plain->cpuMs, ratio);
      if (words == 5)
        std::printf("  [>= 100x and < 0.3 ms: %s]", verdict(ratio >= 100 && fast->wallMs < 0.3));
      if (words == 20) std::printf("  [< 1 ms: %s]", verdict(fast->wallMs < 1));
      std::printf("\n");
    }
    if (const Figure* turn = find("turn/frequent/5w")) {
      std::printf(
          "  whole turn on the 5 most frequent words, \"Log.txt\" included: %.4f ms (%.4f)"
          "  [< 0.5 ms: %s]\n",
          turn->wallMs, turn->cpuMs, verdict(turn->wallMs < 0.5));
    }
    const Figure* fast = find("reply/realistic/5w/indexed");
    const Figure* plain = find("reply/realistic/5w/reference");
    if (fast && plain) {
      const double ratio = plain->wallMs / fast->wallMs;
      std::printf(
          "  5-word reply, realistic base: indexed %.4f ms (%.4f), reference %.2f ms (%.2f):"
          " %.0fx faster  [>= 100x and < 1 ms: %s]\n",
          fast->wallMs, fast->cpuMs, plain->wallMs, plain->cpuMs, ratio,
          verdict(ratio >= 100 && fast->wallMs < 1));
    }
    const Figure* fastFree = find("reply/realistic/5w/indexed/no_stop_words");
    const Figure* plainFree = find("reply/realistic/5w/reference/no_stop_words");
    if (fastFree && plainFree) {
      std::printf(
          "  5-word reply, realistic base, stop list emptied: indexed %.3f ms (%.3f), "
          "reference %.2f ms (%.2f): %.0fx faster\n",
          fastFree->wallMs, fastFree->cpuMs, plainFree->wallMs, plainFree->cpuMs,
          plainFree->wallMs / fastFree->wallMs);
    }
    if (const Figure* worst = find("reply/worst/20w/indexed")) {
      std::printf("  20-word reply, worst case: indexed %.2f ms (%.2f)", worst->wallMs,
                  worst->cpuMs);
      if (const Figure* worstPlain = find("reply/worst/20w/reference")) {
        std::printf(", reference %.0f ms (%.0f)", worstPlain->wallMs, worstPlain->cpuMs);
      }
      std::printf("  [< 20 ms: %s]\n", verdict(worst->wallMs < 20));
    }
    if (const Figure* startup = find("startup/realistic")) {
      std::printf("  start-up, realistic base: %.1f ms (%.1f)  [< 100 ms: %s]\n", startup->wallMs,
                  startup->cpuMs, verdict(startup->wallMs < 100));
    }
    if (const Figure* startup = find("startup/realistic")) {
      if (const Figure* similar = find("startup/realistic/second_look")) {
        // The second look's index is built by the first miss, not at
        // start-up: the two rows differ by the noise of the machine alone.
        const double slower = 100.0 * (similar->wallMs / startup->wallMs - 1.0);
        std::printf(
            "  start-up with the second look on (its index waits for the first miss): %.1f ms "
            "(%.1f), %+.1f %% against the row above  [< 100 ms: %s]\n",
            similar->wallMs, similar->cpuMs, slower, verdict(similar->wallMs < 100));
      }
    }
    if (const Figure* miss = find("reply/realistic/5w/miss/second_look")) {
      std::printf("  5-word miss, realistic base, second look: %.4f ms (%.4f)  [< 1 ms: %s]\n",
                  miss->wallMs, miss->cpuMs, verdict(miss->wallMs < 1));
    }
    if (const Figure* startup = find("startup/worst")) {
      std::printf("  start-up, worst-case base: %.1f ms (%.1f)\n", startup->wallMs, startup->cpuMs);
    }
    if (const Figure* first = find("reply/distinct/20w/miss/second_look/first_after_startup")) {
      std::printf(
          "  first 20-word miss after start-up, second look, 4 million distinct words: %.0f ms "
          "(%.0f)  [< 1000 ms: %s]\n",
          first->wallMs, first->cpuMs, verdict(first->wallMs < 1000));
    }
    if (const Figure* miss = find("reply/distinct/20w/miss/second_look")) {
      std::printf("  later 20-word misses on that base: %.2f ms (%.2f)\n", miss->wallMs,
                  miss->cpuMs);
    }
    if (const auto memory = counters_.find("memory/distinct/second_look");
        memory != counters_.end()) {
      const double peak = memory->second.at("first_miss_peak_MB");
      std::printf(
          "  memory of that first miss in a fresh process: %.0f ms, peak %.1f MB more, %.1f MB "
          "kept; resident in all %.0f MB  [peak < 100 MB: %s]\n",
          memory->second.at("first_miss_ms"), peak, memory->second.at("first_miss_kept_MB"),
          memory->second.at("rss_MB"), verdict(peak < 100));
    }
    // The first start-up in a fresh process and the memory it holds.
    struct Fresh {
      const char* row;
      const char* base;
      double startUpTarget;
      double rssTarget;
      const char* rssTargetText;
    } fresh[] = {{"memory/realistic", "realistic", 40, 13.9, "<= 13.9 MB, as before"},
                 {"memory/realistic/second_look", "realistic (second look on)", 46, 16.7,
                  "<= 16.7 MB: 20 % over 13.9"},
                 {"memory/worst", "worst-case", 150, 48, "< 48 MB"}};
    for (const Fresh& f : fresh) {
      const auto memory = counters_.find(f.row);
      if (memory == counters_.end()) continue;
      const double startUpMs = memory->second.at("first_startup_ms");
      std::printf("  first start-up in a fresh process, %s base: %.1f ms (%.1f)  [< %.0f ms: %s]\n",
                  f.base, startUpMs, memory->second.at("first_startup_cpu_ms"), f.startUpTarget,
                  verdict(startUpMs < f.startUpTarget));
      if (const auto miss = memory->second.find("first_miss_ms"); miss != memory->second.end()) {
        std::printf("  then its first miss, which builds the second look's index: %.1f ms\n",
                    miss->second);
      }
      const double rss = memory->second.at("rss_MB");
      std::printf(
          "  resident memory holding the %s base: %.1f MB, of which the base %.1f MB"
          "  [%s: %s]\n",
          f.base, rss, memory->second.at("base_MB"), f.rssTargetText, verdict(rss <= f.rssTarget));
    }
    if (const Figure* reorder = find("reorder/realistic")) {
      std::printf("  reorder of 10000 records: %.1f ms (%.1f)  [< 50 ms: %s]\n", reorder->wallMs,
                  reorder->cpuMs, verdict(reorder->wallMs < 50));
    }
  }

 private:
  struct Figure {
    double wallMs;
    double cpuMs;
  };
  const Figure* find(const std::string& name) const {
    const auto it = figures_.find(name);
    return it == figures_.end() ? nullptr : &it->second;
  }

  std::map<std::string, Figure> figures_;
  std::map<std::string, std::map<std::string, double>> counters_;
};

}  // namespace
}  // namespace zorvan::bench

int main(int argc, char** argv) {
  if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "--hold-base") == 0) {
    return zorvan::bench::holdBase(argv[2], argc == 4 ? argv[3] : nullptr);
  }
  if (argc == 3 && std::strcmp(argv[1], "--write-bases") == 0) {
    const std::filesystem::path folder = argv[2];
    zorvan::bench::writeBase(zorvan::bench::generateRealisticBase(1), folder / "realistic");
    zorvan::bench::writeBase(zorvan::bench::generateWorstCaseBase(2), folder / "worst");
    zorvan::bench::writeBase(zorvan::bench::generateFrequentWordBase(3), folder / "frequent");
    zorvan::bench::writeBase(zorvan::bench::generateDistinctWordBase(), folder / "distinct");
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  zorvan::bench::registerAll();
  zorvan::bench::registerEditorRows();
  zorvan::bench::registerWhatToTeachRows();
  zorvan::bench::SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printSummary();
  benchmark::Shutdown();
  return 0;
}
