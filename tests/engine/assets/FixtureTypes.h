/*
 * Supplies the components, record and enum that the asset tests' JSON content names, and a
 * registry that maps those names to the C++ types. Described types list their members in a static
 * DescribeFields, which ties a JSON key to a member pointer. Marker and Spawner share the event
 * list behind g_events, which does not own it: a test points it at a live vector before the
 * objects act and sets it back to null before that vector goes away.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/assets/ResourceStore.h"

// Small component and record classes that the content fixtures name.
namespace engine::assets::fixtures {

enum class Mood { Calm, Angry };

struct Tuning {
  float speed = 1.0f;
  Mood mood = Mood::Calm;
  static void DescribeFields(FieldList<Tuning>& f) { f.Field("speed", &Tuning::speed).Field("mood", &Tuning::mood); }
};

// Not a component itself, yet registered by name, so that a reference field can ask for whatever
// component of an object implements it.
class ITrigger {
 public:
  virtual ~ITrigger() = default;
  virtual int Strength() const = 0;
};

class Sensor : public core::Component, public ITrigger {
 public:
  int Strength() const override { return 3; }
};

// Lifecycle lines ("created Gate", "on Gate") land here while a test points it at a list.
inline std::vector<std::string>* g_events = nullptr;

// Holds fields of many kinds: plain values, references, a nested record, shared assets, an array
// and a layer mask. targetSetWhenCreated is not described as a field, so JSON cannot name it.
class Marker : public core::Component {
 public:
  static void DescribeFields(FieldList<Marker>& f) {
    f.Field("value", &Marker::value)
        .Field("label", &Marker::label)
        .Field("target", &Marker::target)
        .Field("peer", &Marker::peer)
        .Field("tuning", &Marker::tuning)
        .Field("config", &Marker::config)
        .Field("spawn", &Marker::spawn)
        .Field("targets", &Marker::targets)
        .Field("trigger", &Marker::trigger)
        .LayerMask("mask", &Marker::mask);
  }

  int value = 0;
  std::string label;
  core::Handle<core::SceneObject> target;
  core::Handle<Marker> peer;
  Tuning tuning;
  std::shared_ptr<const Tuning> config;
  std::shared_ptr<const Template> spawn;
  std::vector<core::Handle<core::SceneObject>> targets;
  core::Handle<ITrigger> trigger;
  common::LayerMask mask = 0;
  bool targetSetWhenCreated = false;

 protected:
  // Samples the reference during the callback, because a target wired up after creation would look
  // just as good to a test that checks it later.
  void OnCreated() override {
    targetSetWhenCreated = target.Get() != nullptr;
    Record("created");
  }
  void OnSwitchedOn() override { Record("on"); }
  void OnRemoved() override { Record("removed"); }

 private:
  void Record(const char* what) {
    if (g_events != nullptr) g_events->push_back(std::string(what) + " " + Object().Name());
  }
};

// Instantiates a template from one of its callbacks, as game code does when a level starts
// from a notification, and records what the new instance had been through by then.
class Spawner : public core::Component {
 public:
  Spawner(std::shared_ptr<const Template> spawn, bool fromSwitchOn) : _spawn(std::move(spawn)), _fromSwitchOn(fromSwitchOn) {}

  core::SceneObject* spawned = nullptr;
  std::vector<std::string> eventsWhenReturned;

 protected:
  void OnCreated() override {
    if (!_fromSwitchOn) Spawn();
  }
  void OnSwitchedOn() override {
    if (_fromSwitchOn) Spawn();
  }

 private:
  // The event list is copied as soon as Instantiate returns, so lines recorded later cannot blur
  // what the instance had been through by then.
  void Spawn() {
    spawned = _spawn->Instantiate(GetWorld());
    if (g_events != nullptr) eventsWhenReturned = *g_events;
  }

  std::shared_ptr<const Template> _spawn;
  bool _fromSwitchOn;
};

// Registered although it is abstract, so content that names it gets the message about an abstract
// class and not the one about an unknown component.
class ScreenBase : public core::Component {
 public:
  virtual void Init() = 0;
};

class LoseScreen : public ScreenBase {
 public:
  void Init() override {}
};

// Left out of MakeFixtureRegistry on purpose: tests need a class that the registry does not know.
class Unregistered : public core::Component {};

inline std::shared_ptr<TypeRegistry> MakeFixtureRegistry() {
  auto registry = std::make_shared<TypeRegistry>();
  registry->AddComponent<Marker>("Marker");
  registry->AddComponent<ScreenBase>("ScreenBase");
  registry->AddComponent<Sensor>("Sensor");
  registry->AddComponent<ITrigger>("ITrigger");
  registry->AddComponent<LoseScreen>("LoseScreen");
  registry->AddRecord<Tuning>("Tuning");
  registry->AddEnum<Mood>("Mood", {{"Calm", Mood::Calm}, {"Angry", Mood::Angry}});
  return registry;
}

inline std::filesystem::path FixtureRoot() { return std::filesystem::path(COIL_TEST_SOURCE_DIR) / "fixtures"; }

}  // namespace engine::assets::fixtures
