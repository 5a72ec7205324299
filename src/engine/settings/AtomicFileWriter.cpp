/*
 * Saves through a temporary sibling of the target, made by mkstemp from a pattern the constructor
 * builds once. Write fills, syncs and closes that file before renaming it, since a rename that
 * reached the disk ahead of the data could leave the target incomplete after a power cut.
 * RemoveLeftoverTemporaries finds abandoned siblings by the same prefix, so the naming in both
 * places must stay in step.
 */
#include "engine/settings/AtomicFileWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>
#include <vector>

namespace engine::settings {

namespace {

// Call this before anything else that may set errno.
std::string LastErrorText() { return std::generic_category().message(errno); }

// Closes the descriptor when the scope ends, unless it was closed on purpose before.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : _fd(fd) {}
  ~FileDescriptor() {
    if (_fd >= 0) ::close(_fd);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int Get() const { return _fd; }
  // Gives up the descriptor before closing it, so the destructor cannot close the same number
  // again after it has been reused.
  bool Close() {
    const int fd = std::exchange(_fd, -1);
    return ::close(fd) == 0;
  }

 private:
  int _fd;
};

// write may take fewer bytes than offered: if 4096 of 10000 go out, the loop offers the remaining
// 5904.
bool WriteAll(int fd, std::string_view content) {
  const char* data = content.data();
  std::size_t left = content.size();
  while (left > 0) {
    const ssize_t written = ::write(fd, data, left);
    if (written < 0) {
      // A signal arrived before any byte was written; the same range is tried again.
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

// The initialisers build on each other, so _target, _directory and _temporaryPattern must stay
// declared in this order.
AtomicFileWriter::AtomicFileWriter(std::filesystem::path target)
    : _target(std::move(target)),
      _directory(Directory()),
      _temporaryPattern((_directory / (TemporaryPrefix() + "XXXXXX")).string()) {
  _temporaryName.reserve(_temporaryPattern.size());
}

std::filesystem::path AtomicFileWriter::Directory() const {
  const auto parent = _target.parent_path();
  // A bare file name has an empty parent path, which cannot be opened or scanned, so it becomes
  // the current directory.
  return parent.empty() ? std::filesystem::path(".") : parent;
}

std::string AtomicFileWriter::TemporaryPrefix() const { return _target.filename().string() + ".tmp-"; }

int AtomicFileWriter::RemoveLeftoverTemporaries() const {
  const std::string prefix = TemporaryPrefix();
  std::error_code ec;
  // Collected first and removed afterwards, so the directory does not change under the iterator.
  std::vector<std::filesystem::path> leftovers;
  for (std::filesystem::directory_iterator it(Directory(), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // mkstemp's suffix is six characters; anything else with the prefix is not ours.
    if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0 &&
        it->is_regular_file(ec))
      leftovers.push_back(it->path());
  }
  int removed = 0;
  for (const auto& leftover : leftovers)
    if (std::filesystem::remove(leftover, ec)) ++removed;
  return removed;
}

bool AtomicFileWriter::Write(std::string_view content, std::string& outError) {
  const auto quotedFile = [this] {
    // Built by appending: GCC 12 warns falsely (-Wrestrict) on a literal + a temporary string.
    std::string quoted(1, '"');
    quoted.append(_target.string()).push_back('"');
    return quoted;
  };
  std::error_code ec;
  std::filesystem::create_directories(_directory, ec);
  if (ec) {
    outError = "could not create the directory of " + quotedFile() + ": " + ec.message();
    return false;
  }

  // A unique temporary name, so two processes saving at once never write into one file.
  _temporaryName.assign(_temporaryPattern);
  // mkstemp overwrites the X's in place, so each write needs a fresh copy of the pattern.
  FileDescriptor temporary(::mkstemp(_temporaryName.data()));
  if (temporary.Get() < 0) {
    outError = "could not create a temporary file next to " + quotedFile() + ": " + LastErrorText();
    return false;
  }
  const char* temporaryPath = _temporaryName.c_str();
  const auto fail = [&](const std::string& what) {
    // The error text is taken before unlink, which may change errno.
    outError = what + " " + quotedFile() + ": " + LastErrorText();
    ::unlink(temporaryPath);
    return false;
  };

  if (!WriteAll(temporary.Get(), content)) return fail("could not write the new content of");
  if (::fsync(temporary.Get()) != 0) return fail("could not flush the new content of");
  if (!temporary.Close()) return fail("could not close the new content of");

  if (_beforeReplace) _beforeReplace(std::filesystem::path(temporaryPath));

  // Being in the same directory, the temporary file can be swapped in by a plain rename, which
  // replaces the target in one step.
  if (::rename(temporaryPath, _target.c_str()) != 0) return fail("could not replace");

  // The directory is opened only because fsync needs a descriptor for it.
  FileDescriptor directory(::open(_directory.c_str(), O_RDONLY | O_DIRECTORY));
  if (directory.Get() < 0 || ::fsync(directory.Get()) != 0) {
    outError = "wrote " + quotedFile() + " but could not sync its directory: " + LastErrorText();
    return false;
  }
  return true;
}

}  // namespace engine::settings
