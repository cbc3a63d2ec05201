/*
 * Converts a record between three shapes (its line text, the edit form's two fields and a
 * RecordDraft) and decides whether a draft may be stored. Nothing is kept between calls, so every
 * result comes from the arguments. checkDraft runs its rules in a fixed order and returns at the
 * first fault, and some later steps count on what earlier ones ruled out. checkForbiddenWords and
 * draftHint are not part of it: a caller that wants them calls them itself. Messages are put
 * together in Windows-1251, the encoding of the records quoted in them.
 */
#include "edit/record_rules.h"

#include <algorithm>
#include <cstddef>

#include "base/normalise.h"
#include "base/record_text.h"
#include "reply/answer.h"
#include "state/chat_state.h"
#include "text/cp1251.h"

namespace zorvan::edit {

using namespace zorvan::literals;
namespace {

DraftCheck refused(DraftFault fault, std::string message) { return {fault, std::move(message)}; }

// "«текст»" in Windows-1251, shortened when long, for a message.
std::string quoted(std::string_view text) {
  // Counted in bytes, which are letters in Windows-1251, so the cut cannot split a character. A
  // text of 41 bytes shows its first 40 and the dots.
  constexpr std::size_t kShown = 40;
  std::string shown(text.substr(0, kShown));
  if (text.size() > kShown) shown += "...";
  return std::string("«"_cp) + shown + std::string("»"_cp);
}

// Which part of the record a message names: the answer or variant n.
std::string partName(int variant) {
  // A negative variant stands for the answer. Variants count from 0 in code and from 1 in
  // messages, so variant 0 is named as question 1.
  if (variant < 0) return std::string("В ответе"_cp);
  return std::string("В вопросе "_cp) + std::to_string(variant + 1);
}

// The fault of one text of the record (the answer, or variant n), or none.
DraftCheck checkBytes(std::string_view text, int variant) {
  for (const char c : text) {
    // Cyrillic letters lie above 0x7F in Windows-1251. Where char is signed they would be
    // negative, and the test against 0x20 below would refuse them as control bytes.
    const auto byte = static_cast<unsigned char>(c);
    // Tested before the control bytes, because both line ends are below 0x20 too and would
    // otherwise get the vaguer message.
    if (c == '\n' || c == '\r') {
      return refused(
          DraftFault::lineBreak,
          partName(variant) + std::string(" перевод строки: запись в базе — одна строка."_cp));
    }
    // Answer "a#b" with the question "c" would be written as "a#b#c" and read back as answer "a"
    // with the questions "b" and "c".
    if (c == '#') {
      return refused(
          DraftFault::hash,
          partName(variant) +
              std::string(" знак «#»: в базе он отделяет ответ и вопросы друг от друга."_cp));
    }
    if (byte < 0x20 || byte == 0x7F) {
      return refused(DraftFault::controlByte,
                     partName(variant) + std::string(" есть управляющий символ (код "_cp) +
                         std::to_string(byte) + std::string("): в базе его не видно."_cp));
    }
  }
  return {};
}

// True for an empty text as well. Only the space counts as blank: a tab does not, and checkBytes
// refuses it as a control byte.
bool isBlank(std::string_view text) {
  return text.find_first_not_of(' ') == std::string_view::npos;
}

// "1", "1 и 3", "1, 3 и 4": the numbers of the questions n (counted from 0).
std::string numbersText(const std::vector<std::size_t>& questions) {
  std::string text;
  for (std::size_t i = 0; i < questions.size(); ++i) {
    if (i > 0) text += i + 1 == questions.size() ? std::string(" и "_cp) : std::string(", ");
    text += std::to_string(questions[i] + 1);
  }
  return text;
}

// "В вопросе 2" or "В вопросах 2 и 5".
std::string questionsName(const std::vector<std::size_t>& questions) {
  return std::string(questions.size() == 1 ? "В вопросе "_cp : "В вопросах "_cp) +
         numbersText(questions);
}

DraftCheck checkWords(std::string_view variant, int n) {
  // Counts blanks plus one, so empty words count too: "a  b", with two blanks, makes three.
  std::size_t words = 1;
  std::size_t start = 0;
  // Runs one step past the last byte, so that the final word, which no blank follows, is checked
  // as well.
  for (std::size_t i = 0; i <= variant.size(); ++i) {
    if (i < variant.size() && variant[i] != ' ') continue;
    const std::string_view word = variant.substr(start, i - start);
    std::string whole(word);
    normaliseWord(&whole);
    // Compares the word normalised whole with the form slotWord gives; a difference means letters
    // were lost. The length in the message is that of the normalised word, which need not be the
    // typed one.
    if (whole != slotWord(word)) {
      return refused(DraftFault::wordTooLong,
                     partName(n) + std::string(" слово "_cp) + quoted(word) +
                         std::string(" длиннее "_cp) + std::to_string(kMaxWordBytes) +
                         std::string(" букв (в нём "_cp) + std::to_string(whole.size()) +
                         std::string("): бот сравнивал бы только его начало."_cp));
    }
    if (i < variant.size()) ++words;
    start = i + 1;
  }
  // Judged after the loop, so a word that is too long is reported before a surplus of words.
  if (words > static_cast<std::size_t>(kMaxVariantWords)) {
    return refused(DraftFault::tooManyWords,
                   partName(n) + " " + std::to_string(words) +
                       std::string(" слов, а бот помнит не больше "_cp) +
                       std::to_string(kMaxVariantWords) +
                       std::string(". Разбейте вопрос на несколько строк."_cp));
  }
  return {};
}

}  // namespace

// A draft without variants gives the bare answer, with no "#". An empty variant leaves a "#" with
// nothing after it, which draftOf does not turn back into a variant; joinedDraft compares the
// texts to catch this.
std::string recordTextOf(const RecordDraft& draft) {
  std::string text = draft.answer;
  for (const std::string& variant : draft.variants) text.append("#").append(variant);
  return text;
}

RecordDraft draftOf(std::string_view recordText) {
  const RecordTextParts parts = splitRecordText(recordText);
  RecordDraft draft{std::string(parts.answer), {}};
  const std::string_view questions = parts.questions;
  std::size_t at = 0;
  // Skips a whole run of "#", so no variant comes out empty. For "a##b" the first pass takes "a"
  // and stops at 1, the second starts at 3 and takes "b", and the third finds nothing and ends the
  // loop.
  while ((at = questions.find_first_not_of('#', at)) != std::string_view::npos) {
    // The last variant has no "#" after it; min turns the npos of that search into the end of the
    // text.
    const std::size_t next = std::min(questions.find('#', at), questions.size());
    draft.variants.emplace_back(questions.substr(at, next - at));
    at = next;
  }
  return draft;
}

RecordDraft draftOfForm(std::string_view answer, std::string_view questions) {
  RecordDraft draft{std::string(answer), {}};
  std::size_t start = 0;
  for (std::size_t i = 0; i <= questions.size(); ++i) {
    // Each CR and LF ends a line by itself, so CR LF yields an extra empty line, dropped below as
    // blank.
    if (i < questions.size() && questions[i] != '\n' && questions[i] != '\r') continue;
    std::string_view line = questions.substr(start, i - start);
    // Must come before the continue below, or the next question would start inside the skipped
    // line.
    start = i + 1;
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string_view::npos) continue;
    // For "  ab " first is 2 and the last letter is at 3, so the length is 3 + 1 - 2 = 2.
    line = line.substr(first, line.find_last_not_of(' ') + 1 - first);
    draft.variants.emplace_back(line);
  }
  return draft;
}

DraftCheck checkDraft(const RecordDraft& draft, bool meantAsDirective) {
  if (draft.answer.empty()) {
    return refused(DraftFault::emptyAnswer,
                   std::string("Ответ пуст: боту нечего будет сказать."_cp));
  }
  if (isBlank(draft.answer)) {
    return refused(DraftFault::blankAnswer,
                   std::string("В ответе одни пробелы: боту нечего будет сказать."_cp));
  }
  if (DraftCheck check = checkBytes(draft.answer, -1); !check.ok()) return check;
  for (std::size_t v = 0; v < draft.variants.size(); ++v) {
    if (DraftCheck check = checkBytes(draft.variants[v], static_cast<int>(v)); !check.ok()) {
      return check;
    }
  }
  // all_of is true for an empty list, so a draft with no variants is refused here too. Past this
  // point there is at least one variant, which the subtraction for questionBytes needs.
  if (std::all_of(draft.variants.begin(), draft.variants.end(), isBlank)) {
    return refused(DraftFault::noQuestion,
                   std::string("Нет ни одного вопроса: этим ответом бот никогда не ответит. "
                               "Впишите хотя бы один вопрос."_cp));
  }
  if (draft.variants.size() > static_cast<std::size_t>(kMaxVariants)) {
    return refused(DraftFault::tooManyVariants,
                   std::to_string(draft.variants.size()) +
                       std::string(" вопросов, а у записи их может быть не больше "_cp) +
                       std::to_string(kMaxVariants) +
                       std::string(". Лишние вынесите в новую запись с тем же ответом."_cp));
  }
  for (std::size_t v = 0; v < draft.variants.size(); ++v) {
    if (DraftCheck check = checkWords(draft.variants[v], static_cast<int>(v)); !check.ok()) {
      return check;
    }
  }
  // The base is read line by line, whole, and memory keeps the first
  // kMaxRecordTextBytes of a line and of those the first kMaxQuestionBytes
  // after the answer: past either, a record would come back cut.
  const std::size_t bytes = recordTextOf(draft).size();
  if (bytes > kMaxRecordTextBytes) {
    return refused(DraftFault::tooLong,
                   std::string("Запись длиннее, чем бот прочтёт из строки базы, на "_cp) +
                       std::to_string(bytes - kMaxRecordTextBytes) +
                       std::string(" знаков (в ней "_cp) + std::to_string(bytes) +
                       std::string(", можно "_cp) + std::to_string(kMaxRecordTextBytes) +
                       std::string("). Сократите ответ или вопросы."_cp));
  }
  // Takes off the answer and the "#" after it. An answer of 5 bytes with questions of 3 and 4
  // makes 14 bytes in all, leaving 14 - 5 - 1 = 8: both questions and the "#" between them. With
  // no variant this would wrap below zero.
  const std::size_t questionBytes = bytes - draft.answer.size() - 1;
  if (questionBytes > kMaxQuestionBytes) {
    return refused(DraftFault::questionsTooLong,
                   std::string("Вопросы вместе длиннее, чем бот их прочтёт, на "_cp) +
                       std::to_string(questionBytes - kMaxQuestionBytes) +
                       std::string(" знаков (в них "_cp) + std::to_string(questionBytes) +
                       std::string(" со знаками «#» между вопросами, можно "_cp) +
                       std::to_string(kMaxQuestionBytes) +
                       std::string("). Сократите вопросы или вынесите часть в новую запись "
                                   "с тем же ответом."_cp));
  }
  // The draft passes only when what the answer is and what the person meant agree; each of the two
  // mismatches has its own fault.
  const bool directive = isDirectiveAnswer(draft.answer);
  if (directive && !meantAsDirective) {
    return refused(DraftFault::unmeantDirective,
                   std::string("Такой ответ бот примет за команду "_cp) + quoted(draft.answer) +
                       std::string(" и выполнит её, а не скажет. Если это и нужно, отметьте "
                                   "ответ как команду."_cp));
  }
  if (meantAsDirective && !directive) {
    return refused(DraftFault::notDirective,
                   std::string("Это не команда бота. Команды: _TIME_, _EXIT_, _PYT_ и "
                               "_ZAPYSK_ с путём к файлу."_cp));
  }
  return {};
}

std::string draftHint(const RecordDraft& draft) {
  std::vector<std::size_t> doubled;
  std::vector<std::size_t> atEnds;
  for (std::size_t v = 0; v < draft.variants.size(); ++v) {
    const std::string_view variant = draft.variants[v];
    const std::size_t first = variant.find_first_not_of(' ');
    if (first == std::string_view::npos) continue;
    const std::size_t last = variant.find_last_not_of(' ');
    // A variant may land in both lists, as " a  b" does, and is then named in both sentences of
    // the hint.
    if (first > 0 || last + 1 < variant.size()) atEnds.push_back(v);
    // Searches only between the first and last letters, so two blanks at an end are reported as a
    // blank at the end and not as doubled.
    if (variant.substr(first, last + 1 - first).find("  ") != std::string_view::npos) {
      doubled.push_back(v);
    }
  }
  std::string hint;
  constexpr std::string_view why =
      ": там бот видит пустое слово, и фраза почти никогда не совпадёт с "
      "вопросом целиком."_cp;
  if (!doubled.empty()) {
    hint += questionsName(doubled) + std::string(" два пробела подряд"_cp) + std::string(why) +
            std::string(" Уберите лишний пробел."_cp);
  }
  if (!atEnds.empty()) {
    if (!hint.empty()) hint += ' ';
    hint += questionsName(atEnds) + std::string(" пробел с краю"_cp) + std::string(why) +
            std::string(" Уберите его."_cp);
  }
  return hint;
}

DraftCheck checkForbiddenWords(const RecordDraft& draft, const ForbiddenWords& list) {
  // An empty word back means that nothing in the answer is on the list.
  const std::string word = forbiddenWordIn(list, draft.answer);
  if (word.empty()) return {};
  return refused(DraftFault::forbiddenWord,
                 std::string("В ответе слово "_cp) + quoted(word) +
                     std::string(" из списка запретных слов (Zapret.txt): такой ответ бот "
                                 "никогда не скажет. Уберите это слово."_cp));
}

std::string notInCodePageMessage() {
  return std::string(
      "В тексте есть знаки, которых нет в кодировке Windows-1251: база не может их "
      "хранить."_cp);
}

}  // namespace zorvan::edit
