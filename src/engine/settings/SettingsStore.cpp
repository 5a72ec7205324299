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

}  // namespace

SettingsStore::SettingsStore(std::filesystem::path file) : _writer(std::move(file)) { Load(); }

std::shared_ptr<SettingsStore> SettingsStore::Shared() {
  static std::shared_ptr<SettingsStore> shared;
  const std::filesystem::path file = DataDirectory::Path() / kFileName;
  if (!shared || shared->File() != file) shared = std::make_shared<SettingsStore>(file);
  return shared;
}

std::int32_t SettingsStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
  const auto it = _values.find(key);
  return it == _values.end() ? defaultValue : it->second;
}

bool SettingsStore::HasKey(std::string_view key) const { return _values.find(key) != _values.end(); }

bool SettingsStore::SetInt(std::string_view key, std::int32_t value) {
  const auto it = _values.find(key);
  if (it != _values.end()) {
    it->second = value;
  } else {
    _values.emplace(std::string(key), value);
  }
  return Save();
}

bool SettingsStore::DeleteKey(std::string_view key) {
  const auto it = _values.find(key);
  if (it == _values.end()) return true;
  _values.erase(it);
  return Save();
}

void SettingsStore::Load() {
  std::error_code ec;
  const auto status = std::filesystem::status(File(), ec);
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
    outProblem.problem = "expected an object of setting names to integers";
    return false;
  }
  std::map<std::string, std::int32_t, std::less<>> values;
  for (const auto& [key, value] : json.items()) {
    const bool fits = value.is_number_integer() && value.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                      value.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max() &&
                      !(value.is_number_unsigned() && value.get<std::uint64_t>() > std::numeric_limits<std::int32_t>::max());
    if (!fits) {
      outProblem.jsonPath = PointerTo(key);
      outProblem.problem = "expected a 32-bit integer, found " + value.dump();
      return false;
    }
    values.emplace(key, value.get<std::int32_t>());
  }
  _values = std::move(values);
  return true;
}

void SettingsStore::MoveAside(const std::string& jsonPath, const std::string& problem) {
  const std::string report = assets::AssetError{File().string(), jsonPath, problem}.Message();
  std::filesystem::path aside = File();
  aside += ".corrupt-" + UtcStamp();
  std::error_code ec;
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
  nlohmann::json json = nlohmann::json::object();
  for (const auto& [key, value] : _values) json[key] = value;
  std::string error;
  const bool written = _writer.Write(json.dump(2) + "\n", error);
  if (!written) core::Log::Error("Settings were not saved: " + error);
  if (_onSaveCompleted) _onSaveCompleted(written);
  return written;
}

}  // namespace engine::settings
