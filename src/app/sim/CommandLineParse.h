#pragma once

#include <CLI/CLI.hpp>
#include <sstream>

namespace app::sim {

// Parses the command line into the options bound on `app`. On --help or a bad option it fills
// the result's exit code and message (the help text or the problem) and returns false, so the
// caller prints and exits; the executables share this so they answer bad options alike.
template <class Result>
bool ParseCommandLine(CLI::App& app, int argc, const char* const* argv, Result& result) {
  try {
    app.parse(argc, argv);
    return true;
  } catch (const CLI::ParseError& e) {
    std::ostringstream out;
    std::ostringstream err;
    result.exitCode = app.exit(e, out, err);
    result.message = out.str() + err.str();
    return false;
  }
}

}  // namespace app::sim
