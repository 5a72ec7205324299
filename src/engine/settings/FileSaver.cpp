#include "engine/settings/FileSaver.h"

#include <exception>
#include <utility>

namespace engine::settings {

namespace {

// Without threads in the build (WebAssembly without pthreads) every save is inline.
FileSaver::Mode Supported(FileSaver::Mode wanted) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  (void)wanted;
  return FileSaver::Mode::Inline;
#else
  return wanted;
#endif
}

}  // namespace

// Outcomes wait a frame at most in the game; room for a few keeps recording them free.
constexpr std::size_t kOutcomeRoom = 8;

// A settings file is a few lines; its buffers start with room for many more.
constexpr std::size_t kContentRoom = 1024;

FileSaver::FileSaver(std::filesystem::path target, Mode mode) : _writer(std::move(target)), _mode(Supported(mode)) {
  _outcomes.reserve(kOutcomeRoom);
  for (std::string* buffer : {&_pending, &_inWriting, &_lastWritten}) buffer->reserve(kContentRoom);
}

FileSaver::~FileSaver() {
  if (!_thread.joinable()) return;
  {
    const std::lock_guard lock(_mutex);
    _stop = true;  // the writer finishes what is pending before it stops
  }
  _wake.notify_one();
  _thread.join();
}

void FileSaver::Save(std::string& content) {
  if (_mode == Mode::Inline) {
    _inWriting.swap(content);
    Record(WriteNow());
    return;
  }
  {
    const std::lock_guard lock(_mutex);
    // A save still waiting is replaced: the caller gets its buffer back to write into.
    _pending.swap(content);
    _hasPending = true;
    if (!_thread.joinable()) _thread = std::thread([this] { RunWriter(); });
  }
  _wake.notify_one();
}

void FileSaver::Flush() {
  if (_mode == Mode::Inline) return;
  std::unique_lock lock(_mutex);
  _finished.wait(lock, [this] { return !_hasPending && !_writing; });
}

void FileSaver::TakeOutcomes(std::vector<Outcome>& out) {
  out.clear();
  const std::lock_guard lock(_mutex);
  out.swap(_outcomes);
  if (_outcomes.capacity() < kOutcomeRoom) _outcomes.reserve(kOutcomeRoom);
  _hasOutcomes.store(false, std::memory_order_release);
}

FileSaver::Outcome FileSaver::WriteNow() {
  Outcome outcome;
  outcome.written = _writer.Write(_inWriting, outcome.error);
  if (outcome.written) {
    const std::lock_guard lock(_mutex);
    _lastWritten.swap(_inWriting);
  }
  return outcome;
}

void FileSaver::Record(Outcome outcome) {
  const std::lock_guard lock(_mutex);
  _outcomes.push_back(std::move(outcome));
  _hasOutcomes.store(true, std::memory_order_release);
}

void FileSaver::RunWriter() {
  std::unique_lock lock(_mutex);
  for (;;) {
    _wake.wait(lock, [this] { return _hasPending || _stop; });
    if (!_hasPending) return;  // stopping, nothing left to write
    _inWriting.swap(_pending);
    _hasPending = false;
    _writing = true;
    lock.unlock();

    Outcome outcome;
    try {
      outcome = WriteNow();
    } catch (const std::exception& e) {
      outcome.error = "the save of \"" + _writer.Target().string() + "\" stopped: " + e.what();
    }

    lock.lock();
    _outcomes.push_back(std::move(outcome));
    _hasOutcomes.store(true, std::memory_order_release);
    _writing = false;
    if (!_hasPending) _finished.notify_all();
  }
}

}  // namespace engine::settings
