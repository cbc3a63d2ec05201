#include "editor_rows.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base_generator.h"
#include "dialogue/lifecycle.h"
#include "edit/knowledge_editor.h"
#include "edit/why_answer.h"
#include "reply/answer.h"
#include "reply/tokenize.h"
#include "testing/null_platform.h"

namespace zorvan::bench {
namespace {

namespace fs = std::filesystem;

// A program folder of its own holding the realistic base (the editor rows
// change it), with the state started on it.
struct EditorFolder {
  EditorFolder() {
    folder = fs::temp_directory_path() / ("zorvan-bench-editor-" + std::to_string(getpid()));
    base = generateRealisticBase(1);
    writeBase(base, folder);
    startUp(&state, folder.string());
  }
  ~EditorFolder() {
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  fs::path folder;
  GeneratedBase base;
  ChatState state;
};

EditorFolder& editorFolder() {
  static EditorFolder instance;
  return instance;
}

void opens(benchmark::State& run) {
  ChatState* state = &editorFolder().state;
  for (auto _ : run) {
    edit::KnowledgeEditor editor(state);
    editor.open();
    benchmark::DoNotOptimize(editor.records().size());
  }
}

// Typing a word into the search line: each keystroke filters the whole base.
void searchKeystrokes(benchmark::State& run) {
  edit::KnowledgeEditor editor(&editorFolder().state);
  editor.open();
  std::vector<std::string> typed;
  for (const std::string& word : editorFolder().base.vocabulary) {
    for (std::size_t n = 1; n <= word.size() && typed.size() < 200; ++n) {
      typed.push_back(word.substr(0, n));
    }
    if (typed.size() >= 200) break;
  }
  std::size_t next = 0;
  std::size_t shown = 0;
  for (auto _ : run) {
    shown += editor.find(typed[next]).size();
    next = (next + 1) % typed.size();
  }
  benchmark::DoNotOptimize(shown);
  run.counters["records"] = static_cast<double>(editor.records().size());
}

// One record's answer changed back and forth, each a save under the lock
// and a fresh reading of the base into memory.
void savesOfOneEdit(benchmark::State& run) {
  edit::KnowledgeEditor editor(&editorFolder().state);
  editor.open();
  const std::size_t row = editor.records().size() / 2;
  int n = 0;
  for (auto _ : run) {
    edit::RecordDraft draft = editor.draft(row);
    draft.answer = "edit" + std::to_string(n++ % 2);
    const edit::EditResult result = editor.replace(row, draft, false);
    if (!result.saved) run.SkipWithError("not saved");
  }
}

void explanations(benchmark::State& run, bool miss) {
  ChatState* state = &editorFolder().state;
  testing::NullPlatform platform;
  const std::vector<std::string> phrases = generatePhrases(editorFolder().base, 5, 1, 7);
  // A miss: the phrase with a letter added to each word, so that nothing
  // matches and the nearest records are those of its words.
  std::string missed;
  for (const char c : phrases.at(0)) {
    if (c == ' ') missed += "\xFB";  // ы
    missed += c;
  }
  missed += "\xFB";
  state->inputText = miss ? missed : phrases.at(0);
  tokenizeInput(state);
  replyToPhrase(state, &platform);
  // The first look builds the second look's index, as a miss with the
  // setting on would have.
  const edit::WhyAnswer first = edit::explainLastReply(state);
  if (miss && (first.kind != ReplyKind::notUnderstood || first.nearest.empty())) {
    run.SkipWithError("the phrase was not a miss with near records");
  }
  for (auto _ : run) {
    benchmark::DoNotOptimize(edit::whyLines(edit::explainLastReply(state)).size());
  }
}

}  // namespace

void registerEditorRows() {
  benchmark::RegisterBenchmark("editor/realistic/open", opens)
      ->Unit(benchmark::kMillisecond)
      ->Repetitions(3)
      ->ReportAggregatesOnly(true);
  benchmark::RegisterBenchmark("editor/realistic/search_keystroke", searchKeystrokes)
      ->Unit(benchmark::kMillisecond)
      ->Repetitions(3)
      ->ReportAggregatesOnly(true);
  benchmark::RegisterBenchmark("editor/realistic/save_one_edit", savesOfOneEdit)
      ->Unit(benchmark::kMillisecond)
      ->Repetitions(3)
      ->ReportAggregatesOnly(true);
  benchmark::RegisterBenchmark("why/realistic/answered",
                               [](benchmark::State& run) { explanations(run, false); })
      ->Unit(benchmark::kMillisecond)
      ->Repetitions(3)
      ->ReportAggregatesOnly(true);
  benchmark::RegisterBenchmark("why/realistic/not_understood",
                               [](benchmark::State& run) { explanations(run, true); })
      ->Unit(benchmark::kMillisecond)
      ->Repetitions(3)
      ->ReportAggregatesOnly(true);
}

}  // namespace zorvan::bench
