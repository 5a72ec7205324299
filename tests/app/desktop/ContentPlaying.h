#pragma once
// A copy of the bundled content that plays only one level as its base level: one of the
// content's own, or a level file of the tests copied in beside them.
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <nlohmann/json.hpp>

class ContentPlaying {
 public:
  // `level` is an asset path ("Levels/TestEnemies"); with `levelFile`, that file is copied
  // into the content as the level first.
  explicit ContentPlaying(const std::string& level, const std::filesystem::path& levelFile = {})
      : _folder(std::filesystem::temp_directory_path() /
                ("coil-content-playing-" + std::to_string(::getpid()) + "-" + std::to_string(++_made))) {
    namespace fs = std::filesystem;
    fs::remove_all(_folder);
    fs::copy(COIL_CONTENT_DIR, _folder, fs::copy_options::recursive);
    if (!levelFile.empty()) fs::copy_file(levelFile, _folder / (level + ".json"), fs::copy_options::overwrite_existing);
    const fs::path configFile = _folder / "Configs/GameConfig.json";
    std::ifstream in(configFile);
    nlohmann::json config = nlohmann::json::parse(in, nullptr, true, true);
    config["BaseLevels"] = {level};
    std::ofstream(configFile) << config.dump(2);
  }
  ~ContentPlaying() { std::filesystem::remove_all(_folder); }
  ContentPlaying(const ContentPlaying&) = delete;
  ContentPlaying& operator=(const ContentPlaying&) = delete;
  const std::filesystem::path& Folder() const { return _folder; }

 private:
  static inline int _made = 0;
  std::filesystem::path _folder;
};
