#include "editor_rows.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/common/editor_session.h"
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

// 19000 records, as far past the bot's limit as the editor still reads: two
// realistic bases one after the other.
struct LargeEditorFolder {
  LargeEditorFolder() {
    folder = fs::temp_directory_path() / ("zorvan-bench-editor19k-" + std::to_string(getpid()));
    GeneratedBase base = generateRealisticBase(1);
    const GeneratedBase second = generateRealisticBase(2);
    std::string lines = base.baseFile + "\r\n" + second.baseFile;
    std::size_t end = 0;
    for (int kept = 0; kept < kRecords && end != std::string::npos; ++kept) {
      end = lines.find("\r\n", end == 0 ? 0 : end + 2);
    }
    if (end != std::string::npos) lines.resize(end);
    base.baseFile = lines;
    writeBase(base, folder);
    startUp(&state, folder.string());
    // A paste as long as the input takes: the text of records, so that its
    // words are the base's own.
    paste = lines.substr(lines.size() / 2, 3000);
    for (char& c : paste) {
      if (c == '\r' || c == '\n' || c == '#' || c == '!') c = ' ';
    }
  }
  ~LargeEditorFolder() {
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  static constexpr int kRecords = 19000;
  fs::path folder;
  ChatState state;
  std::string paste;
};

LargeEditorFolder& largeEditorFolder() {
  static LargeEditorFolder instance;
  return instance;
}

// A paste into the search line of the editor on 19000 records: the search
// runs once the paste has ended, over the whole pasted text.
void searchOfAPaste(benchmark::State& run) {
  edit::KnowledgeEditor editor(&largeEditorFolder().state);
  editor.open();
  if (editor.records().size() != LargeEditorFolder::kRecords)
    run.SkipWithError("base not read whole");
  std::size_t shown = 0;
  for (auto _ : run) shown += editor.find(largeEditorFolder().paste).size();
  benchmark::DoNotOptimize(shown);
  run.counters["records"] = static_cast<double>(editor.records().size());
  run.counters["paste_bytes"] = static_cast<double>(largeEditorFolder().paste.size());
}

// The slowest keystroke of typing that paste by hand: every prefix of it
// up to its full length, one search each.
void searchKeystrokesOfALongLine(benchmark::State& run) {
  edit::KnowledgeEditor editor(&largeEditorFolder().state);
  editor.open();
  const std::string& paste = largeEditorFolder().paste;
  std::size_t length = 1;
  std::size_t shown = 0;
  for (auto _ : run) {
    shown += editor.find(std::string_view(paste).substr(0, length)).size();
    length = length % paste.size() + 1;
  }
  benchmark::DoNotOptimize(shown);
}

// The session's search on 19000 records, each keystroke adding the rows
// found by likeness: every prefix of the base's first words typed in turn,
// the records' words already made ready by an earlier search.
void sessionSearchKeystrokes(benchmark::State& run) {
  EditorSession session(&largeEditorFolder().state);
  std::vector<std::string> typed;
  for (const std::string& word : editorFolder().base.vocabulary) {
    for (std::size_t n = 1; n <= word.size() && typed.size() < 200; ++n) {
      typed.push_back(word.substr(0, n));
    }
    if (typed.size() >= 200) break;
  }
  session.setQuery(typed.back());
  std::size_t next = 0;
  std::size_t shown = 0;
  for (auto _ : run) {
    session.setQuery(typed[next]);
    shown += session.shown().size();
    next = (next + 1) % typed.size();
  }
  benchmark::DoNotOptimize(shown);
  run.counters["records"] = static_cast<double>(session.recordCount());
}

// The first search after the list was read again (as after every change):
// the reading, and the records' words made ready for the likeness search.
void sessionSearchAfterReading(benchmark::State& run, bool searching) {
  EditorSession session(&largeEditorFolder().state);
  const std::string word = editorFolder().base.vocabulary.at(0);
  for (auto _ : run) {
    session.reload();
    session.setQuery(searching ? word : std::string());
    benchmark::DoNotOptimize(session.shown().size());
  }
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
  tokenizeInput(*state, state);
  replyToPhrase(state, state, state, *state, &platform);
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
  benchmark::RegisterBenchmark("editor/19000/search_of_a_3000_byte_paste", searchOfAPaste)
      ->Unit(benchmark::kMillisecond)
      ->Repetitions(3)
      ->ReportAggregatesOnly(true);
  benchmark::RegisterBenchmark("editor/19000/search_keystroke_long_line",
                               searchKeystrokesOfALongLine)
      ->Unit(benchmark::kMillisecond)
      ->Repetitions(3)
      ->ReportAggregatesOnly(true);
  benchmark::RegisterBenchmark("editor/19000/session_search_keystroke_with_likeness",
                               sessionSearchKeystrokes)
      ->Unit(benchmark::kMillisecond)
      ->Repetitions(3)
      ->ReportAggregatesOnly(true);
  benchmark::RegisterBenchmark("editor/19000/reread_then_blank_search",
                               [](benchmark::State& run) { sessionSearchAfterReading(run, false); })
      ->Unit(benchmark::kMillisecond)
      ->Repetitions(3)
      ->ReportAggregatesOnly(true);
  benchmark::RegisterBenchmark("editor/19000/reread_then_word_search_with_likeness",
                               [](benchmark::State& run) { sessionSearchAfterReading(run, true); })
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
