// Records the bot never gives: a record whose question, said as a phrase,
// is always answered from another record's set. Matching picks one record
// for a phrase and then draws only among the records with exactly its
// question text, so a record taught for "Ты любишь кошек" stays silent
// while "Ты любишь кошек." (the sentence-cased form the conversation
// teaches) scores as well and comes first in the base.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "edit/record_rules.h"
#include "state/chat_state.h"

namespace zorvan::edit {

// One question of a record, said as a phrase, and the record whose set
// answers it instead.
struct LostQuestion {
  std::string question;
  std::string winnerAnswer;
  // The winner's question part (its variants joined by "#"): what a record
  // takes to join its set.
  std::string winnerQuestions;
};

struct HeardCheck {
  // How many questions the record has, and those another set answers.
  int questionCount = 0;
  std::vector<LostQuestion> lost;

  // Whether the bot never gives the record for any of its questions.
  bool neverHeard() const {
    return questionCount > 0 && static_cast<int>(lost.size()) == questionCount;
  }
};

// Says each question of record (an index of the records in memory) as the
// person would and asks the matcher, the second look included when it is
// on, which record answers. The conversation's scores and its latest reply
// are left as they were: the matcher works on a copy of them. A question
// nothing matches is not lost to another record and is not reported.
HeardCheck checkHeard(ChatState* state, int record);
// checkHeard for the first record in memory whose text is recordText; an
// empty check when none has it.
HeardCheck checkHeard(ChatState* state, const std::string& recordText);

// What the check found, in Windows-1251: «На этот вопрос всегда отвечает
// запись «…».» for a record of one question, one such line a lost question
// naming it for several; empty when nothing is lost.
std::string heardText(const HeardCheck& check);

// The draft that puts the record into the set that answers every one of its
// questions: its answer, with the winner's question part as its questions.
// Nothing when some question is not lost, or the lost ones go to different
// sets.
std::optional<RecordDraft> joinedDraft(const RecordDraft& draft, const HeardCheck& check);

// The offer to join that set, naming its record, in Windows-1251.
std::string joinOfferText(const HeardCheck& check);

}  // namespace zorvan::edit
