// coil-check [CONTENT_DIR] [--json]: loads a whole content folder the way the game does and
// reports every problem, each with file, JSON pointer and message. Exit 0 clean, 1 warnings
// only, 2 errors (docs/content.md, "Checking content").
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include "app/check/ContentCheck.h"
#include "app/check/RangeTable.h"
#include "app/sim/GameContent.h"
#include "engine/assets/TypeRegistry.h"
#include "app/sim/SimRunner.h"

namespace {

constexpr const char* kUsage =
    "usage: coil-check [CONTENT_DIR] [--json]\n"
    "       coil-check --ranges   (the allowed and usual range of every field, as Markdown)\n"
    "  Checks every file and level of a content folder (default: the bundled content).\n"
    "  --json  prints the findings as a list of {severity, file, pointer, message}\n"
    "  Exit status: 0 clean, 1 warnings only, 2 errors.\n";

}  // namespace

// Arguments take effect in the order given: --ranges and --help end the run where they are met,
// unless an argument before them was refused first.
int main(int argc, char** argv) {
  std::filesystem::path content;
  bool json = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--json") {
      json = true;
    } else if (argument == "--ranges") {
      // The table needs only the registered types, so no content is loaded and a folder named
      // earlier is ignored.
      auto registry = std::make_shared<engine::assets::TypeRegistry>();
      app::sim::GameContent::RegisterTypes(*registry);
      std::cout << app::check::RangeTable::Markdown(*registry);
      return 0;
    } else if (argument == "--help" || argument == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (!argument.empty() && argument.front() != '-' && content.empty()) {
      // Only the first argument without a leading dash becomes the folder; a second one, an empty
      // one or an unknown option falls through to the error below.
      content = argument;
    } else {
      // A usage error shares status 2 with content errors and goes to standard error, which keeps
      // standard output for results.
      std::cerr << "coil-check: unexpected argument \"" << argument << "\"\n" << kUsage;
      return 2;
    }
  }
  if (content.empty()) content = app::sim::SimRunner::BundledContentDirectory();

  app::check::ContentCheck check(content);
  check.Run();
  using Severity = app::check::CheckFinding::Severity;
  if (json) {
    // Starting from an explicit array makes a run without findings print [] and not null.
    nlohmann::json list = nlohmann::json::array();
    for (const auto& finding : check.Findings()) list.push_back(finding.ToJson());
    std::cout << list.dump(2) << '\n';
    // Returning before the summary keeps the output a single JSON document that a tool can parse.
    return check.ExitCode();
  }
  for (const auto& finding : check.Findings()) std::cout << finding.Line() << '\n';
  if (check.Findings().empty()) {
    std::cout << "coil-check: all clear (" << check.FilesChecked() << " files, " << check.LevelsBuilt()
              << " levels built)\n";
  } else {
    std::cout << "coil-check: " << check.Count(Severity::Error) << " errors, " << check.Count(Severity::Warning)
              << " warnings\n";
  }
  // The same status as in the JSON branch, so the output format never changes what a calling
  // script sees.
  return check.ExitCode();
}
