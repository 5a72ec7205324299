#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/AssetError.h"
#include "engine/settings/AtomicFileWriter.h"

namespace engine::settings {

// Persistent 32-bit integer settings by key, kept in one JSON file (an object of key to
// integer, e.g. {"CurrenLevelIndex": 3}). Every write replaces the file atomically, so a
// crash leaves the old or the new value. A file that cannot be read or parsed is reported in
// the engine log, moved aside as "<file>.corrupt-<UTC time>" for inspection, and the store
// starts empty; nothing is thrown.
class SettingsStore {
 public:
  static constexpr const char* kFileName = "settings.json";

  // Opens the store kept in `file` and reads what it holds now (a missing file is empty).
  explicit SettingsStore(std::filesystem::path file);

  // The game's store: settings.json in DataDirectory::Path(). It is reopened when the data
  // directory has changed since the last call (a command-line override, a test's directory).
  static std::shared_ptr<SettingsStore> Shared();

  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
  bool HasKey(std::string_view key) const;
  // Keeps the value and writes the file at once. False, with an error in the log, when the
  // file could not be written; the value still holds for the rest of this run.
  bool SetInt(std::string_view key, std::int32_t value);
  // Removes the key (and writes the file when there was one); false when the write failed.
  bool DeleteKey(std::string_view key);

  // Runs after each save has finished, with whether it reached the file (the web page copies
  // the file to the browser's storage from here).
  using SaveCompletedHandler = std::function<void(bool written)>;
  void SetSaveCompletedHandler(SaveCompletedHandler handler) { _onSaveCompleted = std::move(handler); }

  const std::filesystem::path& File() const { return _writer.Target(); }
  // Lets tests stand for a crash between the temporary write and the rename.
  void SetBeforeReplaceHook(AtomicFileWriter::BeforeReplaceHook hook) { _writer.SetBeforeReplaceHook(std::move(hook)); }

 private:
  void Load();
  bool ParseInto(const std::string& text, assets::AssetError& outProblem);
  void MoveAside(const std::string& jsonPath, const std::string& problem);
  bool Save();

  AtomicFileWriter _writer;
  std::map<std::string, std::int32_t, std::less<>> _values;
  SaveCompletedHandler _onSaveCompleted;
};

}  // namespace engine::settings
