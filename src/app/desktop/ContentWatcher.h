#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <unordered_map>

namespace app::desktop {

// Watches a content folder and everything below it for files that are written, created,
// moved in or out, or removed (inotify on Linux). Editors save in bursts (a temporary file,
// a rename, a second write), so a change counts only once the folder has been quiet for a
// moment. Elsewhere it watches nothing and F5 is the way to reload.
class ContentWatcher {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kQuietPeriod{150};

  explicit ContentWatcher(const std::filesystem::path& contentRoot);
  ~ContentWatcher();
  ContentWatcher(const ContentWatcher&) = delete;
  ContentWatcher& operator=(const ContentWatcher&) = delete;

  // False when the folder cannot be watched; Problem() says why.
  bool Watching() const { return _fd >= 0; }
  const std::string& Problem() const { return _problem; }

  // Reads what happened since the last call without blocking; a change counts from the call
  // that reads it. True once after a burst of changes has been followed by the quiet period.
  bool TakeSettledChange(Clock::time_point now);

 private:
  void WatchTree(const std::filesystem::path& directory);
  void ReadEvents(Clock::time_point now);

  int _fd = -1;
  std::unordered_map<int, std::filesystem::path> _directories;  // watch descriptor -> folder
  bool _pending = false;
  Clock::time_point _lastChange;
  std::string _problem;
};

}  // namespace app::desktop
