/*
 * Keeps the settings as a JSON object in memory and writes the whole object out when one is set or
 * deleted. The constructor clears leftovers and loads the file; after that SetInt() and
 * DeleteKey() change _values and call Save(), which serialises into _saveText and swaps it into
 * the saver. Outcomes come back through ReportFinishedSaves(), which logs failures, runs the
 * handler and marks _stored as out of date. _values is what this run works with and _stored what
 * the file is known to hold, so they can differ while a save is pending or after one failed.
 */
#include "engine/settings/SettingsStore.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>

#include "engine/assets/AssetError.h"
#include "engine/assets/JsonFile.h"
#include "engine/core/Log.h"
#include "engine/settings/DataDirectory.h"

namespace engine::settings {

namespace {

// Sixteen characters for a four-digit year, well within the buffer, with no separator that a file
// name would have to avoid.
std::string UtcStamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

// JSON Pointer escaping of a key, so the path in a message points at the exact entry.
std::string PointerTo(const std::string& key) { return (nlohmann::json::json_pointer() / key).to_string(); }

// A hand-edited entry can be huge; the message shows its start.
std::string Shortened(std::string text) {
  constexpr std::size_t kShown = 80;
  if (text.size() > kShown) text = text.substr(0, kShown) + "...";
  return text;
}

// Unsigned values are tested first because is_number_integer() is true for them too, and reading a
// huge one as a signed 64-bit number would wrap: 18446744073709551615 would turn into -1 and pass.
// A number written as 3.0 is a float and does not fit.
bool FitsInt32(const nlohmann::json& value) {
  if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max();
  if (!value.is_number_integer()) return false;
  const auto wide = value.get<std::int64_t>();
  return wide >= std::numeric_limits<std::int32_t>::min() && wide <= std::numeric_limits<std::int32_t>::max();
}

}  // namespace

// The order of the members matters here: _directory is read from the saver's target, and the
// serializer's adapter keeps a reference to _saveText, so each must be declared after what it
// uses.
SettingsStore::SettingsStore(std::filesystem::path file, SaveMode mode)
    : _saver(std::move(file), mode),
      _requestedMode(mode),
      _directory(_saver.Writer().Target().parent_path()),
      _serializer(std::make_unique<nlohmann::detail::serializer<nlohmann::json>>(
          std::make_shared<nlohmann::detail::output_string_adapter<char, std::string>>(_saveText), ' ')) {
  _finished.reserve(8);  // swapped with the saver's outcomes: both keep their room
  _saveText.reserve(1024);  // travels to the saver and back: every buffer starts with room
  RemoveLeftovers();
  Load();
}

// The saver's destructor would also finish a pending write, but only Flush() logs the outcome and
// calls the handler.
SettingsStore::~SettingsStore() { Flush(); }

namespace {
SettingsStore::SaveMode& SharedSaveMode() {
  static SettingsStore::SaveMode mode = SettingsStore::SaveMode::Inline;
  return mode;
}
}  // namespace

void SettingsStore::SetSharedSaveMode(SaveMode mode) { SharedSaveMode() = mode; }

std::shared_ptr<SettingsStore> SettingsStore::Shared() {
  static std::shared_ptr<SettingsStore> shared;
  // Compared as text, so that asking for the same store again allocates nothing.
  const std::filesystem::path& directory = DataDirectory::Current();
  // The requested mode is compared, not the saver's own: without threads the saver turns
  // Background into Inline, and comparing that would reopen the store on every call.
  if (!shared || shared->_directory.native() != directory.native() || shared->_requestedMode != SharedSaveMode()) {
    // The old store finishes its saves before the new one reads the file; whoever listens to
    // the game's saves goes on listening.
    SaveCompletedHandler listener = shared ? std::move(shared->_onSaveCompleted) : nullptr;
    shared.reset();
    shared = std::make_shared<SettingsStore>(directory / kFileName, SharedSaveMode());
    shared->_onSaveCompleted = std::move(listener);
  }
  return shared;
}

const nlohmann::json* SettingsStore::IntegerEntry(const nlohmann::json& object, std::string_view key) const {
  const auto it = object.find(key);
  if (it == object.end()) return nullptr;
  if (FitsInt32(*it)) return &*it;
  // The address test limits reports to entries of _values, so StoredInt(), which passes _stored,
  // stays silent. emplace() gives true only for a key not reported before, so a value read every
  // frame is logged once.
  if (&object == &_values && _reportedBadEntries.emplace(key).second) {
    core::Log::Error(assets::AssetError{File().string(), PointerTo(std::string(key)),
                                        "expected a 32-bit integer, found " + Shortened(it->dump())}
                         .Message() +
                     "; the default is used until the game stores a value");
  }
  return nullptr;
}

std::int32_t SettingsStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
  const nlohmann::json* entry = IntegerEntry(_values, key);
  return entry == nullptr ? defaultValue : entry->get<std::int32_t>();
}

// Also true for an entry that is not a 32-bit integer, for which GetInt() returns its default.
bool SettingsStore::HasKey(std::string_view key) const { return _values.contains(key); }

bool SettingsStore::SetInt(std::string_view key, std::int32_t value) {
  if (const auto it = _values.find(key); it != _values.end()) {
    *it = value;
  } else if (!_preparedEntry.empty() && _preparedEntry.key() == key) {
    // The prepared node already owns the key string, so only its value is set before the node is
    // linked into the map. The insert leaves _preparedEntry empty.
    _preparedEntry.mapped() = value;
    _values.get_ref<nlohmann::json::object_t&>().insert(std::move(_preparedEntry));
  } else {
    _values[std::string(key)] = value;
  }
  return Save();
}

void SettingsStore::PrepareKey(std::string_view key) {
  if (_values.contains(key) || (!_preparedEntry.empty() && _preparedEntry.key() == key)) return;
  // A scratch map allocates the node, and extract() takes it out without copying. One prepared
  // node is kept at a time, so preparing another key drops the earlier one.
  nlohmann::json::object_t scratch;
  scratch.emplace(std::string(key), nullptr);
  _preparedEntry = scratch.extract(scratch.begin());
}

bool SettingsStore::DeleteKey(std::string_view key) {
  const auto it = _values.find(key);
  if (it == _values.end()) return true;
  _values.erase(it);
  return Save();
}

std::optional<std::int32_t> SettingsStore::StoredInt(std::string_view key) {
  // Waiting first means the newest outcome has been reported before Stored() decides whether to
  // parse again, and that no write is running while LastWritten() is read.
  Flush();
  const nlohmann::json* entry = IntegerEntry(Stored(), key);
  if (entry == nullptr) return std::nullopt;
  return entry->get<std::int32_t>();
}

void SettingsStore::Flush() {
  _saver.Flush();
  ReportFinishedSaves();
}

void SettingsStore::ReportFinishedSaves() {
  if (!_saver.HasOutcomes()) return;
  _saver.TakeOutcomes(_finished);
  for (const FileSaver::Outcome& outcome : _finished) {
    // Outcomes arrive oldest first, so after the loop the flag describes the newest finished save.
    _lastSaveFailed = !outcome.written;
    if (outcome.written) {
      _storedChanged = true;  // read again when asked for, off the frame that saved
    } else {
      core::Log::Error("Settings were not saved: " + outcome.error);
    }
    if (_onSaveCompleted) _onSaveCompleted(outcome.written);
  }
}

void SettingsStore::RemoveLeftovers() {
  if (const int removed = _saver.Writer().RemoveLeftoverTemporaries(); removed > 0) {
    core::Log::Info(File().string() + ": removed " + std::to_string(removed) +
                    " temporary file(s) left by a save that was interrupted; the file itself is whole");
  }
}

void SettingsStore::Load() {
  std::error_code ec;
  const auto status = std::filesystem::status(File(), ec);
  // Tested before ec, since status() may set ec for a missing file too; a first start without a
  // file is normal and must not be reported.
  if (status.type() == std::filesystem::file_type::not_found) return;
  if (ec) {
    MoveAside("", "the file cannot be inspected (" + ec.message() + ")");
    return;
  }
  if (status.type() != std::filesystem::file_type::regular) {
    MoveAside("", "not a regular file");
    return;
  }
  std::ifstream in(File(), std::ios::binary);
  if (!in.is_open()) {
    MoveAside("", "the file cannot be opened for reading");
    return;
  }
  std::ostringstream text;
  // An empty file copies nothing and leaves the string empty, which ParseInto() then reports.
  text << in.rdbuf();
  if (in.bad()) {
    MoveAside("", "the file cannot be read");
    return;
  }
  assets::AssetError problem;
  if (!ParseInto(text.str(), problem)) MoveAside(problem.jsonPath, problem.problem);
}

bool SettingsStore::ParseInto(const std::string& text, assets::AssetError& outProblem) {
  if (text.empty()) {
    outProblem.problem = "the file is empty";
    return false;
  }
  const auto parsed = assets::JsonFile::Parse(text, File().string(), outProblem);
  if (!parsed) return false;
  const nlohmann::json& json = *parsed;
  if (!json.is_object()) {
    outProblem.problem = "expected an object of setting names to values";
    return false;
  }
  // Assigned only once every check has passed, so a refused file leaves both as the empty objects
  // they started as.
  _values = json;
  _stored = json;
  return true;
}

void SettingsStore::MoveAside(const std::string& jsonPath, const std::string& problem) {
  const std::string report = assets::AssetError{File().string(), jsonPath, problem}.Message();
  std::filesystem::path aside = File();
  aside += ".corrupt-" + UtcStamp();
  std::error_code ec;
  // Files moved aside within the same second would share a name, so a counter is added: the plain
  // stamp first, then the stamp with -2, then -3. exists() gives false on an error, which ends the
  // loop and leaves the verdict to rename().
  for (int n = 2; std::filesystem::exists(aside, ec); ++n) {
    aside = File();
    aside += ".corrupt-" + UtcStamp() + "-" + std::to_string(n);
  }
  std::filesystem::rename(File(), aside, ec);
  if (ec) {
    core::Log::Error(report + "; the settings file could not be moved aside (" + ec.message() +
                     "), the settings start empty");
    return;
  }
  core::Log::Error(report + "; the settings file was moved to \"" + aside.string() + "\", the settings start empty");
}

bool SettingsStore::Save() {
  _saveText.clear();
  // The arguments ask for pretty printing, leave non-ASCII text unescaped and indent by 2.
  _serializer->dump(_values, true, false, 2);
  _saveText.push_back('\n');
  _saver.Save(_saveText);
  ReportFinishedSaves();
  // An inline save has been recorded and reported by now, so the flag is about this very save. In
  // the background it may still describe an earlier one, so it is not consulted.
  return _saver.SaveMode() == SaveMode::Background || !_lastSaveFailed;
}

const nlohmann::json& SettingsStore::Stored() {
  // Only a successful save sets the flag. With 3 on disk and a failed save of 5, GetInt() gives 5
  // and StoredInt() still gives 3.
  if (_storedChanged) {
    _storedChanged = false;
    _stored = nlohmann::json::parse(_saver.LastWritten());
  }
  return _stored;
}

}  // namespace engine::settings
