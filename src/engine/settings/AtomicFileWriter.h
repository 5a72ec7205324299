#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine::settings {

// Replaces a file's whole content so that a crash or kill at any moment leaves either the old
// or the new content, never a mix: the bytes go to a temporary file in the same directory,
// which is flushed and synced, renamed over the target, and the directory is synced so the
// rename itself survives a power cut.
class AtomicFileWriter {
 public:
  // Runs once the temporary file is complete and synced, just before it replaces the target.
  // Tests throw from it to stand for the process dying at that moment; the exception leaves
  // Write() with the temporary file in place, as a real crash would.
  using BeforeReplaceHook = std::function<void(const std::filesystem::path& temporaryFile)>;

  explicit AtomicFileWriter(std::filesystem::path target);

  // False, with the reason in outError (naming the file), when any step failed; the target
  // then still holds its previous content. The directory is created when missing. A write
  // that succeeds allocates nothing; one writer is used by one thread at a time.
  bool Write(std::string_view content, std::string& outError);

  // Removes the temporary files that writes to this target left behind when the process died
  // before their rename (they never replaced anything, so nothing is lost). Returns how many
  // went; call it at start-up, before this process writes.
  int RemoveLeftoverTemporaries() const;

  const std::filesystem::path& Target() const { return _target; }
  void SetBeforeReplaceHook(BeforeReplaceHook hook) { _beforeReplace = std::move(hook); }

 private:
  std::filesystem::path Directory() const;
  std::string TemporaryPrefix() const;

  std::filesystem::path _target;
  std::filesystem::path _directory;
  std::string _temporaryPattern;  // the directory, the prefix and mkstemp's "XXXXXX"
  std::string _temporaryName;     // mkstemp fills in its copy of the pattern here
  BeforeReplaceHook _beforeReplace;
};

}  // namespace engine::settings
