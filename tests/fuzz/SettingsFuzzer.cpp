// libFuzzer harness: a settings file as the fuzzer writes it. Opening it must never crash, and
// whatever it held, a value stored afterwards must read back and every other entry must
// survive the save.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/LogCapture.h"
#include "engine/settings/SettingsStore.h"
#include "engine/settings/TemporaryDataDirectory.h"

namespace {

constexpr const char* kKey = "CurrenLevelIndex";

void Check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static engine::core::LogCapture* log = new engine::core::LogCapture(true);
  static engine::settings::TemporaryDataDirectory* folder = new engine::settings::TemporaryDataDirectory();
  log->Clear();
  const std::filesystem::path file = folder->Path() / engine::settings::SettingsStore::kFileName;
  std::filesystem::remove_all(folder->Path());
  std::filesystem::create_directories(folder->Path());
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::ofstream(file, std::ios::binary) << text;

  nlohmann::json others;
  {
    engine::settings::SettingsStore store(file);
    store.GetInt(kKey, 0);
    store.GetInt("Muted", 0);
    Check(store.SetInt(kKey, 7));
    others = nlohmann::json::parse(std::ifstream(file));
  }
  engine::settings::SettingsStore reopened(file);
  Check(reopened.GetInt(kKey, -1) == 7);
  Check(reopened.StoredInt(kKey) == 7);
  // A file the store took (it was not moved aside as corrupt) keeps all its other entries.
  bool movedAside = false;
  for (const auto& entry : std::filesystem::directory_iterator(folder->Path()))
    movedAside = movedAside || entry.path().filename().string().find(".corrupt-") != std::string::npos;
  if (!movedAside) {
    const nlohmann::json original = nlohmann::json::parse(text, nullptr, true, true);
    for (const auto& [key, value] : original.items())
      if (key != kKey) Check(others.contains(key) && others[key] == value);
  }
  return 0;
}
