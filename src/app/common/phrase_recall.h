// Earlier phrases in the input line, as a shell keeps them: Up walks back
// through what the person sent in this run, newest first, Down walks forward,
// and what was being typed comes back after the newest. The front ends keep
// one of these beside their input box; the text is whatever the box holds
// (the front end's own encoding), so nothing here touches the dialogue.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace zorvan {

class PhraseRecall {
 public:
  // A phrase was sent. Empty phrases and a repeat of the newest are not kept
  // twice. Walking starts again from the bottom.
  void remember(const std::string& phrase);

  // Up: the next older phrase, or nothing at the oldest (or with none kept).
  // current is the box's text; it is kept as the draft when the walk leaves
  // the bottom.
  std::optional<std::string> older(const std::string& current);
  // Down: the next newer phrase, the draft after the newest, nothing when
  // already at the bottom.
  std::optional<std::string> newer();

  // The walk ends where it is (the person edited or sent the text).
  void stopWalking();

  bool walking() const { return position_ < phrases_.size(); }
  std::size_t size() const { return phrases_.size(); }

 private:
  std::vector<std::string> phrases_;
  // Index into phrases_ of the phrase shown; phrases_.size() at the bottom.
  std::size_t position_ = 0;
  std::string draft_;
};

}  // namespace zorvan
