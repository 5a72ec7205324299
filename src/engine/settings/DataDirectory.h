#pragma once

#include <filesystem>

namespace engine::settings {

// The one place that decides where the player's files live (settings, analytics reports):
// an explicit override (the executables' command-line option, tests), else
// $XDG_DATA_HOME/coil, else $HOME/.local/share/coil. Single-threaded like the frame.
class DataDirectory {
 public:
  static constexpr const char* kFolderName = "coil";

  // The directory in use now. It is not created here; writers create it when they need it.
  static std::filesystem::path Path();
  // The same, without a copy: worked out again only when the override or the environment
  // changed since the last call, so that asking in a frame allocates nothing. Valid until
  // the next call.
  static const std::filesystem::path& Current();

  static void Override(std::filesystem::path directory);
  static void ClearOverride();
  static bool IsOverridden();

  // The directory the environment asks for. Either argument may be null or empty; a relative
  // XDG_DATA_HOME is ignored, as the XDG base-directory rules require. With neither usable,
  // the current directory's "coil-data" folder, so the game still runs.
  static std::filesystem::path FromEnvironment(const char* xdgDataHome, const char* home);

 private:
  static std::filesystem::path& OverridePath();
};

}  // namespace engine::settings
