/*
 * Follows a folder tree through inotify and turns its bursts of events into one settled change.
 * The constructor opens the descriptor and adds a watch per folder, because inotify does not look
 * into subfolders by itself. TakeSettledChange drains the queue and then compares the time of the
 * last event read with the quiet period. On other platforms the descriptor stays at -1, so the
 * same call returns false.
 */
#include "app/desktop/ContentWatcher.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/inotify.h>
#include <unistd.h>
#endif

namespace app::desktop {

#if defined(__linux__) && !defined(__EMSCRIPTEN__)

namespace {
constexpr std::uint32_t kEvents =
    IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE | IN_DELETE | IN_DELETE_SELF | IN_MODIFY;
}

ContentWatcher::ContentWatcher(const std::filesystem::path& contentRoot) {
  // Non-blocking mode lets ReadEvents read until the queue is empty without stalling a frame.
  _fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (_fd < 0) {
    _problem = std::string("inotify cannot be started: ") + std::strerror(errno);
    return;
  }
  WatchTree(contentRoot);
  // Empty only when the root itself could not be watched; a subfolder that fails leaves its text
  // in _problem while the others stay watched.
  if (_directories.empty()) {
    ::close(_fd);
    _fd = -1;
  }
}

ContentWatcher::~ContentWatcher() {
  if (_fd >= 0) ::close(_fd);
}

void ContentWatcher::WatchTree(const std::filesystem::path& directory) {
  const int wd = inotify_add_watch(_fd, directory.c_str(), kEvents);
  if (wd < 0) {
    _problem = directory.string() + ": cannot be watched: " + std::strerror(errno);
    return;
  }
  _directories[wd] = directory;
  std::error_code ec;
  // Links are skipped, since one that points back up the tree would make the recursion endless.
  for (std::filesystem::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_directory(ec) && !it->is_symlink(ec)) WatchTree(it->path());
}

void ContentWatcher::ReadEvents(Clock::time_point now) {
  alignas(inotify_event) char buffer[16 * 1024];
  for (;;) {
    const ssize_t length = ::read(_fd, buffer, sizeof buffer);
    if (length <= 0) return;  // EAGAIN: nothing more for now
    for (ssize_t offset = 0; offset < length;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
      // Events differ in size: len counts the name with its padding, so the next header starts
      // right after it.
      offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      // Sent when a watch has ended, for example with its folder; it is bookkeeping and does not
      // restart the quiet period.
      if (event->mask & IN_IGNORED) {
        _directories.erase(event->wd);
        continue;
      }
      // A folder made after the start is watched too: designers add levels in new folders.
      if ((event->mask & IN_ISDIR) && (event->mask & (IN_CREATE | IN_MOVED_TO)) && event->len > 0) {
        if (const auto parent = _directories.find(event->wd); parent != _directories.end())
          WatchTree(parent->second / event->name);
      }
      _pending = true;
      _lastChange = now;
    }
  }
}

#else

ContentWatcher::ContentWatcher(const std::filesystem::path&) { _problem = "watching files needs Linux's inotify"; }
ContentWatcher::~ContentWatcher() = default;
void ContentWatcher::WatchTree(const std::filesystem::path&) {}
void ContentWatcher::ReadEvents(Clock::time_point) {}

#endif

bool ContentWatcher::TakeSettledChange(Clock::time_point now) {
  if (_fd < 0) return false;
  ReadEvents(now);
  // Events read at 0 and 100 ms are reported by the first call at 250 ms or later, if nothing else
  // arrives.
  if (!_pending || now - _lastChange < kQuietPeriod) return false;
  _pending = false;
  return true;
}

}  // namespace app::desktop
