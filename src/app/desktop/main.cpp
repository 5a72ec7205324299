// coil: the game in a window.
#include <iostream>

#include "app/desktop/DesktopCommandLine.h"
#include "app/desktop/DesktopGame.h"

// Parses the command line, then either prints the parser's message and leaves with its exit code,
// or runs the game and reports its error on failure.
int main(int argc, char** argv) {
  const auto command = app::desktop::DesktopCommandLine::Parse(argc, argv);
  if (!command.options) {
    (command.exitCode == 0 ? std::cout : std::cerr) << command.message;
    return command.exitCode;
  }
  app::desktop::DesktopGame game(*command.options);
  const int code = game.Run();
  if (code != app::desktop::DesktopGame::kExitOk) std::cerr << "coil: " << game.Error() << '\n';
  return code;
}
