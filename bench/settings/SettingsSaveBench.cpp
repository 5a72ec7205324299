// What a save costs the frame that makes it: SetInt inline (temporary file, fsync, rename,
// directory fsync on the calling thread) against handing it to the writer thread. The
// settings go to a folder under the current directory, so the fsyncs reach a real disk
// (the system's temporary folder may live in memory). Counters: the median, 99th percentile
// and longest call in microseconds (the longest is at the mercy of the machine's scheduler).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "engine/settings/SettingsStore.h"

namespace {

using engine::settings::SettingsStore;

void SaveCost(benchmark::State& state, SettingsStore::SaveMode mode) {
  const std::filesystem::path folder = std::filesystem::current_path() / "bench-settings";
  std::filesystem::remove_all(folder);
  std::vector<double> callsUs;
  callsUs.reserve(static_cast<std::size_t>(state.max_iterations));
  {
    SettingsStore store(folder / SettingsStore::kFileName, mode);
    store.SetInt("Muted", 1);
    store.Flush();
    int value = 0;
    for (auto _ : state) {
      const auto start = std::chrono::steady_clock::now();
      store.SetInt("CurrenLevelIndex", ++value);
      callsUs.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
      // A level lasts seconds: let the writer finish, outside the measured call.
      state.PauseTiming();
      store.Flush();
      state.ResumeTiming();
    }
  }
  std::filesystem::remove_all(folder);
  std::sort(callsUs.begin(), callsUs.end());
  state.counters["median_us"] = callsUs[callsUs.size() / 2];
  state.counters["p99_us"] = callsUs[callsUs.size() * 99 / 100];
  state.counters["max_us"] = callsUs.back();
}

void BM_SaveInline(benchmark::State& state) { SaveCost(state, SettingsStore::SaveMode::Inline); }
void BM_SaveOnTheWriterThread(benchmark::State& state) { SaveCost(state, SettingsStore::SaveMode::Background); }

BENCHMARK(BM_SaveInline)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(BM_SaveOnTheWriterThread)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
