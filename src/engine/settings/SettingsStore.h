#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetError.h"
#include "engine/settings/FileSaver.h"

namespace engine::settings {

// Persistent settings by key, kept in one JSON object file (e.g. {"CurrenLevelIndex": 3}).
// The game reads and writes 32-bit integers; entries of any other kind (a newer game's, a
// hand-edited one) are kept as they are and written back untouched, so no save loses them.
//
// Every write replaces the file atomically (FileSaver), so a kill leaves the old or the new
// content. A file that cannot be read or is not a JSON object is reported in the engine log,
// moved aside as "<file>.corrupt-<UTC time>" for inspection, and the store starts empty. An
// entry the game reads as an integer but that holds something else is reported once when
// read, and the default is used. Nothing is thrown. Opening the store removes temporary files
// left by a save that was killed before its rename. Main thread only.
class SettingsStore {
 public:
  static constexpr const char* kFileName = "settings.json";
  using SaveMode = FileSaver::Mode;
  // Runs on the main thread after each save has finished, with whether it reached the disk.
  using SaveCompletedHandler = std::function<void(bool written)>;

  // Opens the store kept in `file` and reads what it holds now (a missing file is empty).
  explicit SettingsStore(std::filesystem::path file, SaveMode mode = SaveMode::Inline);
  // Waits for the last save to reach the disk and reports how it went.
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // The game's store: settings.json in DataDirectory::Path(). It is reopened when the data
  // directory or the save mode has changed since the last call (a command-line override, a
  // test's directory); its save-completed handler carries over to the reopened store.
  static std::shared_ptr<SettingsStore> Shared();
  // How the shared store saves from its next reopening on (Inline until set).
  static void SetSharedSaveMode(SaveMode mode);

  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
  bool HasKey(std::string_view key) const;
  // Keeps the value and saves the file. Inline: false, with an error in the log, when the
  // file could not be written. Background: true once handed over; a failure is logged when
  // it is known (ReportFinishedSaves). Either way the value holds for the rest of this run.
  bool SetInt(std::string_view key, std::int32_t value);
  // Makes the entry for a key the store may not hold yet ahead, so that its first SetInt
  // (the game's first save, at the end of a level) allocates nothing. Changes nothing else.
  void PrepareKey(std::string_view key);
  // Removes the key (and saves the file when there was one); false when the save failed.
  bool DeleteKey(std::string_view key);

  // The integer the file on disk holds for the key, as far as this process knows: the value
  // it read at start-up or last wrote successfully, after waiting for pending saves. Differs
  // from GetInt when a save failed.
  std::optional<std::int32_t> StoredInt(std::string_view key);

  // Blocks until every save made so far is on disk (or failed), then reports them.
  void Flush();
  // Logs failed saves and calls the completed handler for saves finished since the last call;
  // cheap when there are none (the desktop game calls it every frame).
  void ReportFinishedSaves();
  void SetSaveCompletedHandler(SaveCompletedHandler handler) { _onSaveCompleted = std::move(handler); }

  const std::filesystem::path& File() const { return _saver.Writer().Target(); }
  // Lets tests stand for a crash between the temporary write and the rename.
  void SetBeforeReplaceHook(AtomicFileWriter::BeforeReplaceHook hook) {
    _saver.Writer().SetBeforeReplaceHook(std::move(hook));
  }

 private:
  void Load();
  void RemoveLeftovers();
  bool ParseInto(const std::string& text, assets::AssetError& outProblem);
  void MoveAside(const std::string& jsonPath, const std::string& problem);
  const nlohmann::json* IntegerEntry(const nlohmann::json& object, std::string_view key) const;
  bool Save();
  // What the file on disk holds, read again from the last content written when that changed.
  const nlohmann::json& Stored();

  FileSaver _saver;
  SaveMode _requestedMode;  // the saver may run inline anyway (no threads in the build)
  std::filesystem::path _directory;  // the file's, compared when the shared store is asked for
  nlohmann::json _values = nlohmann::json::object();
  nlohmann::json _stored = nlohmann::json::object();  // what the file on disk holds
  bool _storedChanged = false;  // a save reached the disk since _stored was read
  nlohmann::json::object_t::node_type _preparedEntry;
  std::string _saveText;  // the next save's content, written in place
  // Writes into _saveText as json::dump(2) would, keeping its own buffers from save to save.
  std::unique_ptr<nlohmann::detail::serializer<nlohmann::json>> _serializer;
  SaveCompletedHandler _onSaveCompleted;
  std::vector<FileSaver::Outcome> _finished;
  bool _lastSaveFailed = false;
  mutable std::set<std::string, std::less<>> _reportedBadEntries;
};

}  // namespace engine::settings
