/*
 * Moves position_ between 0, the oldest phrase, and phrases_.size(), where the draft stands.
 */
#include "app/common/phrase_recall.h"

namespace zorvan {

void PhraseRecall::remember(const std::string& phrase) {
  if (!phrase.empty() && (phrases_.empty() || phrases_.back() != phrase))
    phrases_.push_back(phrase);
  stopWalking();
}

std::optional<std::string> PhraseRecall::older(const std::string& current) {
  if (position_ == 0) return std::nullopt;
  // Only the step off the bottom saves the box's text; later the box shows a recalled phrase,
  // which would overwrite the draft.
  if (position_ == phrases_.size()) draft_ = current;
  --position_;
  return phrases_[position_];
}

std::optional<std::string> PhraseRecall::newer() {
  if (position_ >= phrases_.size()) return std::nullopt;
  ++position_;
  if (position_ == phrases_.size()) return draft_;
  return phrases_[position_];
}

void PhraseRecall::stopWalking() {
  position_ = phrases_.size();
  draft_.clear();
}

}  // namespace zorvan
