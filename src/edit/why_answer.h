// «Почему такой ответ?»: what lies behind the bot's latest reply to a
// phrase. It only reads: it gives no reply, counts no turn and writes no
// file (the second look's index may be built, as a miss would build it).
#pragma once

#include <string>
#include <vector>

#include "edit/word_likeness.h"
#include "reply/sure_match.h"
#include "state/chat_state.h"

namespace zorvan::edit {

// One record as the explanation shows it, with its score for the phrase:
// the best of its variants (matched word pairs) and that variant's words.
struct WhyRecord {
  int record = -1;
  std::string text;  // as its line holds it (answer#variant#...)
  int score = 0;
  // The variant that scored best (the first of them), and its word count.
  int variant = 0;
  int words = 0;
  // Who answers the record's questions instead, when another record's set
  // always does (see never_heard.h); empty when the record is given.
  std::string heard = {};
};

struct WhyAnswer {
  ReplyKind kind = ReplyKind::none;
  // The phrase's words as matching took them (normalised, Windows-1251),
  // those that counted, and those left out as stop words.
  std::vector<std::string> phraseWords;
  std::vector<std::string> matchedWords;
  std::vector<std::string> stopWords;
  // The record that gave the reply (answered kinds), the record matching
  // chose when another of its question's records answered, and the rest of
  // that question's records: the set the bot picks from at random.
  WhyRecord given;
  WhyRecord chosen;
  std::vector<WhyRecord> sameQuestion;
  // After «Не понял...»: the records that came nearest, best first.
  std::vector<WhyRecord> nearest;

  // A phrase word the second look took for a word of the base, and how
  // they are alike.
  struct LikeWord {
    std::string phraseWord;
    std::string baseWord;
    Likeness likeness = Likeness::none;
  };
  // After the second look: matchedWords, each with the word of the given
  // record it was taken for.
  std::vector<LikeWord> likeWords;
  // After «Не понял...»: the record the second look gives the phrase now
  // (record -1: none), its like words, and whether the second look is on.
  WhyRecord secondLook;
  std::vector<LikeWord> secondLookWords;
  int understandSimilar = 0;

  // After «Не понял...» with «Отвечать только уверенно» on: the record that
  // matched only by frequent words and was set aside (record -1: none), and
  // the verdict on its words.
  WhyRecord setAside;
  SureVerdict setAsideVerdict;
};

// The explanation of the latest reply (lastReply... of the state).
WhyAnswer explainLastReply(ChatState* state);

// The explanation as lines of text for a front end to show (Windows-1251).
std::vector<std::string> whyLines(const WhyAnswer& why);

}  // namespace zorvan::edit
