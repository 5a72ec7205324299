#pragma once

#include <optional>
#include <string>

#include "app/desktop/DesktopOptions.h"

namespace app::desktop {

// The command line of `coil`.
class DesktopCommandLine {
 public:
  struct Result {
    std::optional<DesktopOptions> options;  // set when the game should start
    int exitCode = 0;                       // otherwise: 0 after --help, non-zero for bad options
    std::string message;                    // help text or the problem, for the caller to print
  };

  static Result Parse(int argc, const char* const* argv);
};

}  // namespace app::desktop
