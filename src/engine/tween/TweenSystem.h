#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "common/Vec3.h"
#include "engine/core/WorldSystem.h"
#include "engine/tween/EaseType.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/SequenceState.h"
#include "engine/tween/SlotPool.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenId.h"
#include "engine/tween/TweenKind.h"
#include "engine/tween/TweenState.h"

namespace engine::core {
class Transform;
class World;
}  // namespace engine::core

namespace engine::tween {

// The world's tweening facility: makes tweens of transforms and sequences of them, and
// advances them once per frame at FrameStage::Tweens, with the frame's delta time.
//
// Rules:
//  - Tweens and sequences start at the first update after they were made; that update
//    already advances them by its frame's time. Anything made during an update (by a
//    callback) starts at the next one.
//  - Top-level tweens and sequences are advanced in the order they were made, so of two that
//    drive the same property in one frame, the one made later applies last and wins.
//  - A tween whose target object is destroyed is killed quietly (no callback, no log); a
//    sequence is killed quietly when a target of one of its tweens is destroyed.
//  - Single tweens take the default ease (a setting of the system, OutQuad unless changed);
//    sequences are linear unless eased.
//  - An exception escaping a callback is written to the error log and play goes on.
// After warm-up, updating allocates nothing: storage for tweens and sequences is reused.
class TweenSystem final : public core::WorldSystem {
 public:
  static constexpr EaseType kInitialDefaultEase = EaseType::OutQuad;
  // A repetition shorter than a frame could spin many times per update; play at most this many.
  static constexpr int kMaxRepetitionsPerUpdate = 64;

  explicit TweenSystem(core::World& world);
  ~TweenSystem() override;
  TweenSystem(const TweenSystem&) = delete;
  TweenSystem& operator=(const TweenSystem&) = delete;

  Tween MoveLocal(core::Transform& target, const common::Vec3& to, float duration);
  Tween MoveWorld(core::Transform& target, const common::Vec3& to, float duration);
  Tween ScaleLocal(core::Transform& target, const common::Vec3& to, float duration);
  Tween RotateLocal(core::Transform& target, const common::Vec3& eulerDegrees, float duration, RotateMode mode);
  Sequence NewSequence();

  // Kills without completing every tween and sequence with the id, top-level or inside a
  // sequence; returns how many.
  int KillById(TweenId id);
  void KillAll();

  EaseType DefaultEase() const { return _defaultEase; }
  void SetDefaultEase(EaseType ease) { _defaultEase = ease; }

  // Top-level tweens and sequences waiting for their first update or playing.
  std::size_t ActiveCount() const;

  std::uint32_t Stages() const override { return core::StageBit(core::FrameStage::Tweens); }
  void RunStage(core::FrameStage stage) override;
  // One update by `deltaTime` seconds; RunStage calls it with the frame's time.
  void Update(float deltaTime);

 private:
  friend class Tween;
  friend class Sequence;

  struct Entry {
    bool isSequence = false;
    SlotRef ref;
  };
  enum class Outcome { Playing, Finished, Killed };

  Tween MakeTween(core::Transform& target, TweenKind kind, const common::Vec3& to, float duration);
  TweenState* FindTween(const Tween& handle);
  SequenceState* FindSequence(const Sequence& handle);
  void KillTween(TweenState& tween);
  void KillSequence(SequenceState& sequence);

  void StartPending();
  void Advance(const Entry& entry, float deltaTime);
  Outcome AdvanceTween(TweenState& tween, float deltaTime);
  Outcome AdvanceSequence(SequenceState& sequence, float deltaTime);
  template <class Root, class PlayTo, class Rewind>
  static Outcome AdvanceRoot(Root& root, float deltaTime, float duration, PlayTo&& playTo, Rewind&& rewind);
  void RemoveEnded();
  void Release(const Entry& entry);
  bool IsEntryActive(const Entry& entry) const;

  core::World& _world;
  std::shared_ptr<const int> _life = std::make_shared<const int>(0);
  EaseType _defaultEase = kInitialDefaultEase;
  SlotPool<TweenState> _tweens;
  SlotPool<SequenceState> _sequences;
  std::vector<Entry> _pending;  // made since the last update, in order of making
  std::vector<Entry> _playing;  // in order of making
  std::vector<Entry> _starting;
  // A tween or sequence finished or was killed since the playing list was last swept: only
  // then can the list hold entries to remove.
  bool _anyEnded = false;
};

}  // namespace engine::tween
