#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace coiltest {

// A component that writes every callback it receives into a shared log as "<tag>.<callback>".
class Recorder : public engine::core::Component {
 public:
  Recorder(std::vector<std::string>& log, std::string tag) : _log(log), _tag(std::move(tag)) {}

  bool throwOnFrame = false;
  std::string throwIn;  // a callback ("created", "on", "first") that throws after its log line
  std::function<void()> onFrame;  // runs after the log line of each OnFrame

 protected:
  void OnCreated() override { Write("created"); }
  void OnSwitchedOn() override { Write("on"); }
  void OnSwitchedOff() override { Write("off"); }
  void OnFirstFrame() override { Write("first"); }
  void OnFrame() override {
    Write("frame");
    if (onFrame) onFrame();
    if (throwOnFrame) throw std::runtime_error("boom");
  }
  void OnRemoved() override { Write("removed"); }

 private:
  void Write(const char* what) {
    _log.push_back(_tag + "." + what);
    if (throwIn == what) throw std::runtime_error("set-up broke");
  }

  std::vector<std::string>& _log;
  std::string _tag;
};

}  // namespace coiltest
