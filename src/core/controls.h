// The texts of the three controls the dialogue shows: the input box, the
// conversation pane and the status line, and the conversation already moved
// out of the pane. The platform shows them and copies them back (see
// core/platform.h). All text is Windows-1251.
#pragma once

#include <cstddef>
#include <string>

namespace zorvan {

// The most a phrase of the input box holds, in bytes.
inline constexpr std::size_t kMaxPhraseBytes = 2999;

struct Controls {
  std::string inputText;
  std::string displayText;
  std::string statusText;
  std::string logBuffer;
  // How much the pane holds since it was last cleared, in turns.
  double turnWeight = 0.0;
};

}  // namespace zorvan
