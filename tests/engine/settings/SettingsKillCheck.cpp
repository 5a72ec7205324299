// Kills a process that saves settings over and over, at random moments, and checks after each
// kill that the settings file holds the old or the new value (never a mix, never nothing) and
// that the next start leaves no temporary file behind.
//
//   settings_kill_check [--rounds N] [--seed S]
//
// The test command runs it with a few rounds; scripts/kill-test.sh with hundreds. Exit code 0
// when every round held, 1 with the failing round's story otherwise.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/settings/SettingsStore.h"
#include "engine/settings/TemporaryDataDirectory.h"

namespace {

namespace fs = std::filesystem;
using engine::settings::SettingsStore;

constexpr const char* kKey = "CurrenLevelIndex";
// An entry the saving process does not know: every save must carry it along.
const nlohmann::json kForeignEntry = {{"volume", 0.25}, {"tracks", {"a", "b"}}};

// The saver tells the checker what it did through a pipe: 0 once it is saving, +n before it
// asks for value n, -n once n is known to be on disk.
void Tell(int fd, std::int64_t message) {
  if (::write(fd, &message, sizeof message) != static_cast<ssize_t>(sizeof message)) std::_Exit(3);
}

[[noreturn]] void RunSaver(const fs::path& file, bool background, int fd) {
  SettingsStore store(file, background ? SettingsStore::SaveMode::Background : SettingsStore::SaveMode::Inline);
  std::int32_t value = store.GetInt(kKey, 0);
  Tell(fd, 0);
  for (int step = 1;; ++step) {
    ++value;
    Tell(fd, value);
    store.SetInt(kKey, value);
    if (!background || step % 3 == 0) {
      store.Flush();
      Tell(fd, -std::int64_t{value});
    }
  }
}

struct SaverReport {
  std::int64_t lastAsked = -1;
  std::int64_t lastOnDisk = -1;
};

SaverReport ReadReport(int fd) {
  SaverReport report;
  std::int64_t message = 0;
  while (::read(fd, &message, sizeof message) == static_cast<ssize_t>(sizeof message)) {
    if (message > 0) report.lastAsked = message;
    if (message < 0) report.lastOnDisk = -message;
  }
  return report;
}

int CountTemporaries(const fs::path& directory) {
  int count = 0;
  for (const auto& entry : fs::directory_iterator(directory))
    if (entry.path().filename().string().rfind("settings.json.tmp-", 0) == 0) ++count;
  return count;
}

class KillCheck {
 public:
  KillCheck(const fs::path& self, std::uint32_t seed) : _self(self), _random(seed) {
    std::ofstream(_file) << nlohmann::json{{kKey, 0}, {"Music", kForeignEntry}}.dump();
  }

  // One saver started, killed at a random moment and checked. False with a message on stderr.
  bool Round(int round) {
    const bool background = round % 2 == 0;
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return Fail(round, "no pipe");
    const pid_t child = ::fork();
    if (child < 0) return Fail(round, "no fork");
    if (child == 0) {
      ::close(pipeEnds[0]);
      const std::string fd = std::to_string(pipeEnds[1]);
      ::execl(_self.c_str(), _self.c_str(), "--saver", _file.c_str(), background ? "background" : "inline", fd.c_str(),
              static_cast<char*>(nullptr));
      std::_Exit(4);
    }
    ::close(pipeEnds[1]);
    std::int64_t first = -1;
    const bool started = ::read(pipeEnds[0], &first, sizeof first) == static_cast<ssize_t>(sizeof first) && first == 0;
    if (started) std::this_thread::sleep_for(std::chrono::microseconds(_delay(_random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    const SaverReport report = ReadReport(pipeEnds[0]);
    ::close(pipeEnds[0]);
    if (!started) return Fail(round, "the saver did not start");
    return CheckFile(round, report);
  }

  int KillsDuringAWrite() const { return _killsDuringAWrite; }

 private:
  bool CheckFile(int round, const SaverReport& report) {
    std::ifstream in(_file, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object() || !json.contains(kKey) || !json[kKey].is_number_integer())
      return Fail(round, "the file is not a settings file: \"" + text + "\"");
    if (json.value("Music", nlohmann::json()) != kForeignEntry) return Fail(round, "the foreign entry was lost");
    const std::int64_t value = json[kKey].get<std::int64_t>();
    const std::int64_t oldest = std::max(_lastValue, report.lastOnDisk);
    const std::int64_t newest = std::max(_lastValue, report.lastAsked);
    if (value < oldest || value > newest) {
      return Fail(round, "the file holds " + std::to_string(value) + ", expected a value from " +
                             std::to_string(oldest) + " to " + std::to_string(newest));
    }
    _lastValue = value;

    if (CountTemporaries(_file.parent_path()) > 0) ++_killsDuringAWrite;
    const engine::core::LogCapture log;
    const SettingsStore nextStart(_file);
    if (CountTemporaries(_file.parent_path()) != 0) return Fail(round, "a temporary file is left after the next start");
    if (nextStart.GetInt(kKey, -1) != value) return Fail(round, "the next start reads another value");
    if (!log.Errors().empty()) return Fail(round, "the next start reported: " + log.Errors()[0]);
    return true;
  }

  bool Fail(int round, const std::string& what) const {
    std::fprintf(stderr, "round %d: %s\n", round, what.c_str());
    return false;
  }

  fs::path _self;
  engine::settings::TemporaryDataDirectory _data;
  fs::path _file = _data.Path() / SettingsStore::kFileName;
  std::mt19937 _random;
  std::uniform_int_distribution<int> _delay{0, 4000};  // microseconds after the saver started
  std::int64_t _lastValue = 0;
  int _killsDuringAWrite = 0;
};

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 4 && args[0] == "--saver") RunSaver(args[1], args[2] == "background", std::atoi(args[3].c_str()));

  int rounds = 20;
  auto seed = static_cast<std::uint32_t>(std::random_device{}());
  for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
    if (args[i] == "--rounds") rounds = std::atoi(args[i + 1].c_str());
    if (args[i] == "--seed") seed = static_cast<std::uint32_t>(std::strtoul(args[i + 1].c_str(), nullptr, 10));
  }
  std::printf("settings kill check: %d rounds, seed %u\n", rounds, seed);
  KillCheck check(fs::canonical("/proc/self/exe"), seed);
  for (int round = 1; round <= rounds; ++round)
    if (!check.Round(round)) return 1;
  std::printf("every file old or new, none left over; %d of %d kills caught a save mid-write\n",
              check.KillsDuringAWrite(), rounds);
  return 0;
}
