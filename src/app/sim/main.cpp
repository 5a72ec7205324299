// coil-sim: runs the game headless and prints a JSON summary (docs/headless-runner.md).
#include <cstdlib>
#include <iostream>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/sim/DifficultySurvey.h"
#include "app/sim/SimCommandLine.h"
#include "app/sim/SimRunner.h"

namespace {

constexpr int kExitRunHadErrors = 1;
constexpr int kExitContentNotLoaded = 2;

// A level's load grows the heap by a few megabytes in small steps, each a system call (about
// forty for the biggest level); asking for room ahead makes it a handful. Room the heap is
// given but never uses costs no memory.
void GrowTheHeapInLargeSteps() {
#if defined(__GLIBC__)
  constexpr int kHeapStepBytes = 4 << 20;
  mallopt(M_TOP_PAD, kHeapStepBytes);
#endif
}

}  // namespace

int main(int argc, char** argv) {
  GrowTheHeapInLargeSteps();
  const app::sim::SimCommandLine::Result command = app::sim::SimCommandLine::Parse(argc, argv);
  if (!command.options) {
    (command.exitCode == 0 ? std::cout : std::cerr) << command.message;
    return command.exitCode;
  }

  if (command.options->difficultyRuns > 0) {
    app::sim::DifficultySurvey survey(*command.options, command.options->difficultyRuns);
    const auto levels = survey.Run();
    if (levels.empty()) {
      std::cerr << "coil-sim: " << survey.Error() << '\n';
      return kExitContentNotLoaded;
    }
    std::cout << app::sim::DifficultySurvey::Table(levels);
    return 0;
  }

  app::sim::SimRunner runner(*command.options);
  const app::sim::SimSummary summary = runner.Run();
  std::cout << summary.ToJson().dump(2) << '\n';
  if (command.options->sayOutcome && runner.IsBooted()) std::cout << summary.OutcomeSentence() << ".\n";
  int exitCode = summary.Clean() ? 0 : kExitRunHadErrors;
  if (!runner.IsBooted() || !runner.LoadError().empty()) {
    std::cerr << "coil-sim: the content cannot be loaded:\n";
    for (const std::string& error : summary.errors) std::cerr << "  " << error << '\n';
    exitCode = kExitContentNotLoaded;
  }
  if (runner.EndForExit()) {
    // Nothing of the run outlives the process: tearing the scene down would only free memory
    // the process is about to give back.
    std::cout.flush();
    std::_Exit(exitCode);
  }
  return exitCode;
}
