#pragma once

#include <optional>
#include <string>

#include "app/sim/SimOptions.h"

namespace app::sim {

// The coil-sim command line (docs/headless-runner.md).
class SimCommandLine {
 public:
  struct Result {
    std::optional<SimOptions> options;  // set when the run should go ahead
    int exitCode = 0;                   // otherwise: 0 after --help, non-zero for bad options
    std::string message;                // help text or the problem, for the caller to print
  };

  static Result Parse(int argc, const char* const* argv);
};

}  // namespace app::sim
