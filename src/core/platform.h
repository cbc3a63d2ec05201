// The seam between the dialogue and the screen it runs on. The dialogue asks
// of a platform only what is listed here; the desktop window, the terminal
// front end and the tests' fake platform each implement it.
//
// Every text that crosses the seam is Windows-1251; the front ends convert to
// and from the screen's Unicode on their side.
#pragma once

#include <ctime>
#include <string>

#include "core/controls.h"

namespace zorvan {

// What the person did in the file dialog of the launch command.
struct FileChoice {
  enum class Outcome {
    chosen,     // path holds the file, in Windows-1251
    cancelled,  // the dialog was closed without a file
    refused,    // a file the base could not store was chosen; the front end
                // has told the person why, and nothing is inserted
  };
  Outcome outcome = Outcome::cancelled;
  std::string path;
};

class Platform {
 public:
  virtual ~Platform() = default;

  // Shows inputText, displayText and statusText in the input box, the pane and
  // the status line, and repaints at once: the dialogue may block right after.
  virtual void refresh(const Controls& controls) = 0;
  // Copies the three controls back into inputText, displayText and statusText.
  virtual void readControls(Controls* controls) = 0;
  // Gives the input box the keyboard focus.
  virtual void focusInput() = 0;
  virtual void setCaption(const std::string& caption) = 0;
  // Ends the dialog through its cancel path; the shut-down sequence follows
  // once the current handler has returned.
  virtual void endDialog() = 0;
  // Blocks for the given time; the window handles nothing meanwhile.
  virtual void wait(int milliseconds) = 0;
  // Opens file (a name inside folder) with the desktop's handler, folder as
  // the working directory, never through a shell command line. folder ends
  // in a separator only when it is a root ("/", "C:/"). An empty folder means
  // a bare name, looked up as the system looks up a program by name (on
  // POSIX systems the search path alone, never the current folder). True when the launch was
  // started; false when the file is missing or could not be started for any other reason.
  virtual bool launchFile(const std::string& file, const std::string& folder) = 0;
  // Lets the person choose a file to launch.
  virtual FileChoice chooseFileToLaunch() = 0;
  // The current calendar time.
  virtual std::time_t now() = 0;
};

}  // namespace zorvan
