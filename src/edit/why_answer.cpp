/*
 * Explains the latest reply to the person: which words counted, which record answered, or what
 * came nearest when nothing did. explainLastReply works from what the reply left in the state (its
 * kind, input words and record numbers) and scores records again against the base as it is now, so
 * it must run while those input words are still that reply's phrase. It collects its findings in a
 * WhyAnswer. whyLines then turns that into lines of text without looking at the state, which is
 * why record texts and the setting it needs are copied in.
 */
#include "edit/why_answer.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "base/knowledge_base.h"
#include "base/lookalike.h"
#include "base/russian_stem.h"
#include "base/stop_words.h"
#include "edit/never_heard.h"
#include "edit/record_rules.h"
#include "reply/near_miss.h"
#include "text/cp1251.h"
#include "text/latin_case.h"

namespace zorvan::edit {

using namespace zorvan::literals;

namespace {

// How many of the nearest records a miss shows.
constexpr std::size_t kNearestShown = 5;

// Whether the second look takes phrase word a for variant word b.
bool alike(std::string_view a, std::string_view b) {
  const std::string fa = lookalikeForm(a);
  const std::string fb = lookalikeForm(b);
  // Two words without a lookalike form would otherwise compare equal as empty strings.
  if (fa.empty() || fb.empty()) return false;
  // Enough is any one of: the same form, the same stem, or forms within one typo of each other.
  return fa == fb || russianStem(fa) == russianStem(fb) || withinOneTypo(fa, fb);
}

bool counts(std::string_view phraseWord, std::string_view variantWord, bool similar) {
  return similar ? alike(phraseWord, variantWord)
                 : equalsIgnoringLatinCase(phraseWord, variantWord);
}

// Record i scored as matching scores it: pairs of equal (or, for the second
// look, alike) words, the best variant counting.
WhyRecord scored(const ChatState& s, int i, const std::vector<std::string>& words, bool similar) {
  WhyRecord why{i, recordTextAt(s, i), 0, 0, 0};
  const WordIndex::Record record = s.variantWords[i];
  for (int v = 0; v < s.variantCounts[i]; ++v) {
    const WordIndex::Variant variant = record[v];
    const int wordCount = s.variantWordCounts[i][v];
    int score = 0;
    for (int w = 0; w < wordCount && w < static_cast<int>(variant.size()); ++w) {
      // Pairs are counted, not distinct words: the phrase "a b a" against the variant "a b" scores
      // 3, as a is met twice. The score can thus exceed the variant's word count.
      for (const std::string& word : words) score += counts(word, variant[w], similar) ? 1 : 0;
    }
    // The strict comparison keeps the earliest variant on a tie. The first variant is taken even
    // at score 0, so that the word count belongs to a real variant.
    if (score > why.score || v == 0) {
      why.score = score;
      why.variant = v;
      why.words = wordCount;
    }
  }
  return why;
}

std::string joined(const std::vector<std::string>& words, std::string_view separator) {
  std::string text;
  for (const std::string& word : words) {
    if (!text.empty()) text.append(separator);
    // An empty word gets a visible placeholder, as it would otherwise leave only a separator.
    text.append(word.empty() ? std::string("(пусто)"_cp) : word);
  }
  return text;
}

void describeRecord(const WhyRecord& record, std::vector<std::string>* lines) {
  const RecordDraft draft = draftOf(record.text);
  lines->push_back(std::string("  Ответ: "_cp) + draft.answer);
  lines->push_back(std::string("  Вопросы: "_cp) + joined(draft.variants, " | "));
  // The score line is left out when the text has no variant at that index, as with a record that
  // is an answer alone: 0 is not below a size of 0.
  if (record.variant < static_cast<int>(draft.variants.size())) {
    lines->push_back(std::string("  Счёт: "_cp) + std::to_string(record.score) +
                     std::string(" из "_cp) + std::to_string(record.words) +
                     std::string(" слов вопроса «"_cp) + draft.variants[record.variant] +
                     std::string("»"_cp));
  }
  if (!record.heard.empty()) lines->push_back("  " + record.heard);
}

// For each phrase word, the word of record it is most alike (the kinds in
// Likeness's order), looking at the variant that scored first; words alike
// to none are left out.
std::vector<WhyAnswer::LikeWord> likeWordsIn(const ChatState& s, const WhyRecord& record,
                                             const std::vector<std::string>& words) {
  std::vector<WhyAnswer::LikeWord> like;
  const WordIndex::Record variants = s.variantWords[record.record];
  for (const std::string& word : words) {
    WhyAnswer::LikeWord best{word, {}, Likeness::none};
    for (int k = 0; k < s.variantCounts[record.record]; ++k) {
      // The variant that scored first, then the others in their order.
      const int v = k == 0 ? record.variant : (k <= record.variant ? k - 1 : k);
      const WordIndex::Variant variant = variants[v];
      const int wordCount = s.variantWordCounts[record.record][v];
      for (int w = 0; w < wordCount && w < static_cast<int>(variant.size()); ++w) {
        const std::string_view baseWord = variant[w];
        const Likeness likeness = likenessOf(word, baseWord);
        if (likeness == Likeness::none) continue;
        // A smaller enumerator is the closer likeness. Equal ones do not replace the word found,
        // so on a tie the variant that scored first wins.
        if (best.likeness == Likeness::none || likeness < best.likeness) {
          best.baseWord = baseWord;
          best.likeness = likeness;
        }
      }
    }
    if (best.likeness != Likeness::none) like.push_back(std::move(best));
  }
  return like;
}

// "жирафа (похоже на «жираф»: другая форма слова), прифет (...)".
std::string likeWordsText(const std::vector<WhyAnswer::LikeWord>& words) {
  std::string text;
  for (const WhyAnswer::LikeWord& word : words) {
    if (!text.empty()) text += ", ";
    text += word.phraseWord;
    const std::string_view reason = likenessReason(word.likeness);
    // Without a reason to give, the phrase word stands alone, with no brackets.
    if (!reason.empty()) {
      text += std::string(" (похоже на «"_cp) + word.baseWord + std::string("»: "_cp) +
              std::string(reason) + ")";
    }
  }
  return text;
}

// The second look at the phrase the bot did not understand, taken now from
// its scores, without a reply: the record it would give, and the words that
// led to it.
void takeSecondLook(ChatState* state, const std::vector<LikeScore>& scores,
                    const std::vector<std::string>& counted, WhyAnswer* why) {
  // The scores are those already computed for the nearest records. When none is picked, secondLook
  // keeps its default, which whyLines recognises by the record number.
  const std::optional<int> record = pickNearMiss(*state, scores);
  if (!record) return;
  why->secondLook = scored(*state, *record, counted, true);
  why->secondLookWords = likeWordsIn(*state, why->secondLook, counted);
}

// The match «Отвечать только уверенно» set aside in the latest reply.
void explainSetAside(ChatState* state, const std::vector<std::string>& counted, WhyAnswer* why) {
  const ChatState& s = *state;
  const int record = s.lastReplySetAside;
  // The number was saved at the time of the reply, so it is held against the present recordCount
  // before the record is looked at.
  if (record < 0 || record >= s.recordCount) return;
  // The base may have changed since: shown only while the record there
  // still matches by frequent words alone.
  const SureVerdict verdict = judgeMatch(s, state, record, s.lastSetAsideSimilar);
  if (verdict.sure) return;
  why->setAside = scored(s, record, counted, s.lastSetAsideSimilar);
  why->setAsideVerdict = verdict;
}

void setAsideLines(const WhyAnswer& why, std::vector<std::string>* lines) {
  const SureVerdict& verdict = why.setAsideVerdict;
  lines->emplace_back(
      "Включено «Отвечать только уверенно»: запись ниже совпала только по частым словам, "
      "и я не стал гадать."_cp);
  std::string words;
  for (const RestingWord& word : verdict.restsOn) {
    if (!words.empty()) words.append(", ");
    words.append(word.word).append(" ").append(std::to_string(word.questions));
    // The plus marks a frequent word. With frequentAt 20, a word found in 35 questions shows as
    // "35+" and one found in 2 as "2".
    if (word.questions >= verdict.frequentAt) words.append("+");
  }
  lines->push_back(std::string("Совпавшие слова и в скольких разных вопросах базы они есть: "_cp) +
                   words + std::string(" (частое слово — в "_cp) +
                   std::to_string(verdict.frequentAt) + std::string(" и больше)."_cp));
  describeRecord(why.setAside, lines);
}

}  // namespace

WhyAnswer explainLastReply(ChatState* state) {
  ChatState& s = *state;
  WhyAnswer why;
  why.kind = s.lastReplyKind;
  // The smallest of the three bounds the copy below, so it does not read past the end of
  // inputWords even if the stored count is larger.
  const int phraseWords =
      std::min({s.inputWordCount, kMaxInputWords, static_cast<int>(s.inputWords.size())});
  if (why.kind != ReplyKind::none) {
    why.phraseWords.assign(s.inputWords.begin(), s.inputWords.begin() + phraseWords);
  }
  std::vector<std::string> counted;
  // Each phrase word goes to exactly one of the two lists. Only counted is scored below, so
  // skipped words add nothing to a score.
  for (const std::string& word : why.phraseWords) {
    (isStopWord(s, word) ? why.stopWords : counted).push_back(word);
  }
  if (why.kind == ReplyKind::matched || why.kind == ReplyKind::similar) {
    const bool similar = why.kind == ReplyKind::similar;
    // The record that matched best and the one whose answer was given can differ, as records with
    // the same question share their answers by chance. A negative number means there is none to
    // show.
    const int chosen = s.lastReplyBest;
    const int given = s.lastReplyGiven;
    if (chosen >= 0) why.chosen = scored(s, chosen, counted, similar);
    if (given >= 0) why.given = scored(s, given, counted, similar);
    if (chosen >= 0) {
      for (const std::string& word : counted) {
        bool found = false;
        const WordIndex::Record record = s.variantWords[chosen];
        for (int v = 0; v < s.variantCounts[chosen] && !found; ++v) {
          for (int w = 0; w < s.variantWordCounts[chosen][v] && !found; ++w) {
            found = counts(word, record[v][w], similar);
          }
        }
        // Added once for each place in the phrase, however many variants hold the word, and in the
        // phrase's order.
        if (found) why.matchedWords.push_back(word);
      }
      if (similar) why.likeWords = likeWordsIn(s, why.chosen, why.matchedWords);
      for (int i = 0; i < s.recordCount; ++i) {
        // Leaves out the record that answered. If another one was the best match, that one is
        // listed here, since its question equals itself.
        if (i != given && s.questions[i] == s.questions[chosen]) {
          why.sameQuestion.push_back(scored(s, i, counted, similar));
        }
      }
    }
  } else if (why.kind == ReplyKind::notUnderstood) {
    explainSetAside(state, counted, &why);
    // The input words are still that reply's phrase.
    std::vector<LikeScore> scores = scoreLikeVariants(state, state);
    // The best few records, each by its best variant: the larger share of
    // its words, then the higher score, then the lower record. Kept in one
    // pass, as a miss may score tens of thousands of variants.
    const auto better = [](const WhyRecord& a, const WhyRecord& b) {
      // Compares score/words by cross-multiplying, with no rounding: 2 of 3 against 1 of 2 gives 4
      // against 3, so the first is better. 1 of 2 and 2 of 4 give 4 each, and the higher score
      // decides. The wide type keeps the products from overflowing an int.
      const long long left = static_cast<long long>(a.score) * b.words;
      const long long right = static_cast<long long>(b.score) * a.words;
      if (left != right) return left > right;
      if (a.score != b.score) return a.score > b.score;
      return a.record < b.record;
    };
    std::vector<WhyRecord>& best = why.nearest;
    for (const auto& [place, score] : scores) {
      const int record = recordOf(place);
      // At least 1, as a zero would wipe out one of the products in better and upset the order.
      const int words = std::max(1, s.variantWordCounts[record][variantOf(place)]);
      // The text stays empty for now; it is fetched after the loop for the few records that are
      // kept.
      const WhyRecord candidate{record, {}, score, static_cast<int>(variantOf(place)), words};
      auto same = std::find_if(best.begin(), best.end(),
                               [&](const WhyRecord& kept) { return kept.record == record; });
      // A record takes one place at most: a better variant of a record already held replaces its
      // entry instead of pushing out another record.
      if (same != best.end()) {
        if (better(candidate, *same)) *same = candidate;
      } else if (best.size() < kNearestShown) {
        best.push_back(candidate);
      } else {
        // With the arguments of better swapped, the smallest element is the one the others beat,
        // which is the one to give up its place.
        auto worst = std::min_element(best.begin(), best.end(),
                                      [&](const auto& a, const auto& b) { return better(b, a); });
        if (better(candidate, *worst)) *worst = candidate;
      }
    }
    // Sorted only here, because replacing entries in the loop leaves them in no order.
    std::sort(best.begin(), best.end(), better);
    for (WhyRecord& record : best) record.text = recordTextAt(s, record.record);
    why.understandSimilar = s.understandSimilar;
    takeSecondLook(state, scores, counted, &why);
  }
  // A record named here may be one the bot never gives.
  const auto tellHeard = [&](WhyRecord& record) {
    // The guard covers a given record that was not filled in. The note ends up in the lines
    // through describeRecord.
    if (record.record >= 0) record.heard = heardText(checkHeard(state, record.record));
  };
  tellHeard(why.given);
  for (WhyRecord& record : why.nearest) tellHeard(record);
  return why;
}

std::vector<std::string> whyLines(const WhyAnswer& why) {
  std::vector<std::string> lines;
  if (why.kind == ReplyKind::none) {
    lines.emplace_back("В этот раз я ещё не отвечал на фразы: объяснять пока нечего."_cp);
    return lines;
  }
  lines.push_back(std::string("Слова фразы: "_cp) + joined(why.phraseWords, " "));
  if (!why.stopWords.empty()) {
    lines.push_back(std::string("Не в счёт (из списка пропускаемых слов): "_cp) +
                    joined(why.stopWords, " "));
  }
  // A match that was set aside replaces the statement that nothing matched, which would be untrue
  // there. The nearest records follow in either case.
  if (why.kind == ReplyKind::notUnderstood && why.setAside.record >= 0) {
    setAsideLines(why, &lines);
  } else if (why.kind == ReplyKind::notUnderstood) {
    lines.emplace_back("Ни один вопрос базы не набрал совпадений: поэтому «Не понял...»."_cp);
  }
  if (why.kind == ReplyKind::notUnderstood) {
    if (why.nearest.empty()) {
      lines.emplace_back("Похожих слов в вопросах базы тоже нет."_cp);
    } else {
      lines.emplace_back("Ближе всего (по похожим словам):"_cp);
      for (const WhyRecord& record : why.nearest) describeRecord(record, &lines);
    }
    if (why.secondLook.record >= 0) {
      lines.emplace_back(
          why.understandSimilar == 1
              ? "По похожим словам эту фразу я теперь понимаю: ответила бы запись:"_cp
              : "С включённым «Понимать похожие слова» (меню «Управление») я бы "
                "понял эту фразу: ответила бы запись:"_cp);
      describeRecord(why.secondLook, &lines);
      lines.push_back(std::string("  Похожие слова: "_cp) + likeWordsText(why.secondLookWords));
    }
    // What follows is for replies that matched exactly or by similar words, so the miss ends here.
    return lines;
  }
  lines.push_back(std::string("Совпали: "_cp) + (why.kind == ReplyKind::similar
                                                     ? likeWordsText(why.likeWords)
                                                     : joined(why.matchedWords, " ")));
  if (why.kind == ReplyKind::similar) {
    lines.emplace_back("Точных совпадений не было; запись найдена по похожим словам."_cp);
  }
  // The matched words are already listed by now; without the record there is nothing further to
  // describe.
  if (why.given.record < 0) {
    lines.emplace_back("Записи, которая дала ответ, в базе уже нет: её изменили или удалили."_cp);
    return lines;
  }
  lines.emplace_back("Ответ дала запись:"_cp);
  describeRecord(why.given, &lines);
  // These records are shown by their answers alone, since their question is the one of the best
  // match.
  if (!why.sameQuestion.empty()) {
    lines.push_back(std::string("С тем же вопросом ещё записей: "_cp) +
                    std::to_string(why.sameQuestion.size()) +
                    std::string(" — ответ выбирается из них случайно:"_cp));
    for (const WhyRecord& record : why.sameQuestion) {
      lines.push_back(std::string("  "_cp) + draftOf(record.text).answer);
    }
  }
  return lines;
}

}  // namespace zorvan::edit
