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

FileSaver::FileSaver(std::filesystem::path target, Mode mode) : _writer(std::move(target)), _mode(Supported(mode)) {}

FileSaver::~FileSaver() {
  if (!_thread.joinable()) return;
  {
    const std::lock_guard lock(_mutex);
    _stop = true;  // the writer finishes what is pending before it stops
  }
  _wake.notify_one();
  _thread.join();
}

void FileSaver::Save(std::string content) {
  if (_mode == Mode::Inline) {
    Record(WriteNow(content));
    return;
  }
  {
    const std::lock_guard lock(_mutex);
    _pending = std::move(content);
    if (!_thread.joinable()) _thread = std::thread([this] { RunWriter(); });
  }
  _wake.notify_one();
}

void FileSaver::Flush() {
  if (_mode == Mode::Inline) return;
  std::unique_lock lock(_mutex);
  _finished.wait(lock, [this] { return !_pending && !_writing; });
}

void FileSaver::TakeOutcomes(std::vector<Outcome>& out) {
  out.clear();
  const std::lock_guard lock(_mutex);
  out.swap(_outcomes);
  _hasOutcomes.store(false, std::memory_order_release);
}

FileSaver::Outcome FileSaver::WriteNow(const std::string& content) {
  Outcome outcome;
  outcome.written = _writer.Write(content, outcome.error);
  outcome.content = content;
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
    _wake.wait(lock, [this] { return _pending || _stop; });
    if (!_pending) return;  // stopping, nothing left to write
    std::string content = std::move(*_pending);
    _pending.reset();
    _writing = true;
    lock.unlock();

    Outcome outcome;
    try {
      outcome = WriteNow(content);
    } catch (const std::exception& e) {
      outcome.content = std::move(content);
      outcome.error = "the save of \"" + _writer.Target().string() + "\" stopped: " + e.what();
    }

    lock.lock();
    _outcomes.push_back(std::move(outcome));
    _hasOutcomes.store(true, std::memory_order_release);
    _writing = false;
    if (!_pending) _finished.notify_all();
  }
}

}  // namespace engine::settings
