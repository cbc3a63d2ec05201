#include "what_to_teach_rows.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "base_generator.h"
#include "dialogue/lifecycle.h"
#include "edit/what_to_teach.h"
#include "text/cp1251.h"

namespace zorvan::bench {
namespace {

namespace fs = std::filesystem;
using namespace zorvan::literals;

long statusKbOf(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(field) + ":";
  while (std::getline(status, line)) {
    if (line.rfind(prefix, 0) == 0) return std::stol(line.substr(prefix.size()));
  }
  return -1;
}

// A program folder with the realistic base and a history of 100 MB: runs of
// conversation where about one phrase in eight was not understood, drawn
// from 20000 phrases, about half of them declined and the rest taught; the
// view holds its most recent 2000.
struct HistoryFolder {
  static constexpr std::uint64_t kHistoryBytes = std::uint64_t{100} << 20;

  HistoryFolder() {
    folder = fs::temp_directory_path() / ("zorvan-bench-history-" + std::to_string(getpid()));
    const GeneratedBase base = generateRealisticBase(1);
    writeBase(base, folder);
    std::mt19937 random(34);
    const auto pick = [&](std::size_t n) {
      return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    const auto phrase = [&](int words) {
      std::string text;
      for (int i = 0; i < words; ++i) {
        text += (i ? " " : "") + base.vocabulary[pick(base.vocabulary.size())];
      }
      return text;
    };
    std::vector<std::string> unanswered;
    for (int i = 0; i < 20000; ++i) unanswered.push_back(phrase(3 + static_cast<int>(pick(4))));
    const std::string person(std::string("Человек:  "_cp));
    const std::string bot(std::string("Гомбрик:  "_cp));
    const std::string notUnderstood(std::string(
        " Не понял... Научи меня отвечать на это. Если не хочешь - отправь пустую строку."_cp));
    const std::string taught(std::string("Понятно... Запомнил..."_cp));
    std::ofstream out(folder / "Log_Istoriya.txt", std::ios::binary);
    std::string block;
    std::uint64_t written = 0;
    while (written < kHistoryBytes) {
      block = std::string(57, '=') + "\r\n";
      for (int turn = 0, turns = 20 + static_cast<int>(pick(60)); turn < turns; ++turn) {
        if (pick(8) == 0) {
          block +=
              person + unanswered[pick(unanswered.size())] + "\r\n" + bot + notUnderstood + "\r\n";
          if (pick(2) == 0) {
            // Declined with an empty line.
            block += person + "\r\n" + bot + " " + phrase(3) + "\r\n";
          } else {
            block += person + phrase(4) + "\r\n" + bot + taught + "\r\n";
          }
        } else {
          block += person + phrase(1 + static_cast<int>(pick(6))) + "\r\n" + bot + " " + phrase(6) +
                   "\r\n";
        }
      }
      out << block;
      written += block.size();
    }
    out.close();
    historySize = fs::file_size(folder / "Log_Istoriya.txt");
    startUp(&state, folder.string());
  }
  ~HistoryFolder() {
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  fs::path folder;
  std::uint64_t historySize = 0;
  ChatState state;
};

HistoryFolder& historyFolder() {
  static HistoryFolder instance;
  return instance;
}

// Opening «Чему научить?»: the whole history read from its end, grouped,
// and every row matched against the base. The memory it adds is its peak
// over the resident memory before (the peak is reset first).
void openings(benchmark::State& run) {
  HistoryFolder& history = historyFolder();
  long addedKb = 0;
  std::size_t rows = 0;
  bool whole = false;
  for (auto _ : run) {
    run.PauseTiming();
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = statusKbOf("VmRSS");
    run.ResumeTiming();
    edit::WhatToTeach list(&history.state);
    benchmark::DoNotOptimize(list.rows().data());
    run.PauseTiming();
    addedKb = std::max(addedKb, statusKbOf("VmHWM") - before);
    rows = list.rows().size();
    whole = list.historyWhole();
    run.ResumeTiming();
  }
  run.counters["history_MB"] = static_cast<double>(history.historySize) / (1 << 20);
  run.counters["rows"] = static_cast<double>(rows);
  run.counters["whole"] = whole ? 1 : 0;
  run.counters["added_peak_MB"] = static_cast<double>(addedKb) / 1024.0;
}

}  // namespace

void registerWhatToTeachRows() {
  benchmark::RegisterBenchmark("what_to_teach/open/history_100MB", openings)
      ->Unit(benchmark::kMillisecond)
      ->Repetitions(3)
      ->ReportAggregatesOnly(true);
}

}  // namespace zorvan::bench
