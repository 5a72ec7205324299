#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/settings/AtomicFileWriter.h"

namespace engine::settings {

// Hands whole-file saves to an AtomicFileWriter, either at once on the caller's thread
// (Inline: tests, the headless runner, builds without threads) or on a thread of its own
// (Background: the desktop game, so a save never stalls a frame).
//
// Contract of the background mode: saves are written in the order they were made, and when
// several arrive while one is being written only the newest is written next (the last value
// always wins; an older one in between may never reach the disk). Flush() and the destructor
// wait until the newest save is on disk. Each write is atomic, so a kill at any moment leaves
// the old or the new file.
//
// The saver itself never logs or calls back: whoever owns it collects the outcomes with
// TakeOutcomes() on its own thread, so the single-threaded log and handlers stay on the
// main thread.
//
// Contents travel by swapping buffers (the caller's, the one waiting, the one being written,
// the last written), never by copying, so once each has grown to the file's size a save
// allocates nothing on the caller's thread.
class FileSaver {
 public:
  enum class Mode { Inline, Background };

  struct Outcome {
    bool written = false;
    std::string error;  // names the file; empty when written
  };

  FileSaver(std::filesystem::path target, Mode mode);
  ~FileSaver();
  FileSaver(const FileSaver&) = delete;
  FileSaver& operator=(const FileSaver&) = delete;

  // Takes `content` (swapping it for a spare buffer, so the caller can write the next save
  // into `content` again). Inline: writes now (an exception from the writer's hook leaves
  // this call, as a crash would). Background: replaces any save still waiting and wakes the
  // writing thread.
  void Save(std::string& content);
  // Blocks until every save made so far is written or has failed.
  void Flush();

  // True when outcomes are waiting; cheap enough to ask every frame.
  bool HasOutcomes() const { return _hasOutcomes.load(std::memory_order_acquire); }
  // Moves the outcomes finished since the last call into `out` (cleared first), oldest first.
  void TakeOutcomes(std::vector<Outcome>& out);
  // The content of the last save that reached the disk (empty before the first). Call it
  // on the owner's thread after Flush(), or for an inline saver at any time.
  const std::string& LastWritten() const { return _lastWritten; }

  Mode SaveMode() const { return _mode; }
  AtomicFileWriter& Writer() { return _writer; }
  const AtomicFileWriter& Writer() const { return _writer; }

 private:
  // Writes `_inWriting`; on success it becomes the last written content.
  Outcome WriteNow();
  void Record(Outcome outcome);
  void RunWriter();

  AtomicFileWriter _writer;
  Mode _mode;

  mutable std::mutex _mutex;
  std::condition_variable _wake;      // the writer: a save is waiting, or stop
  std::condition_variable _finished;  // Flush: the writer went idle
  std::string _pending;
  bool _hasPending = false;
  std::string _inWriting;    // the writer's (the caller's, inline) while a write runs
  std::string _lastWritten;  // swapped in under the lock when a write succeeded
  bool _writing = false;
  bool _stop = false;
  std::vector<Outcome> _outcomes;
  std::atomic<bool> _hasOutcomes{false};
  std::thread _thread;  // started by the first background save
};

}  // namespace engine::settings
