#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace coiltest {
namespace {

using common::Vec3;
using Log = std::vector<std::string>;

TEST_F(PhysicsFixture, MovingBoxEntersAndLeavesATriggerOnceEach) {
  auto& gate = Box("Gate", {0, 0, 0}, {2, 2, 0.2f}, true);
  auto& mover = Box("Mover", {0, 0, -3}, {0.5f, 0.5f, 0.5f}, false);
  Listen(gate, "gate");
  Listen(mover, "mover");

  std::vector<Log> frames;
  for (int i = 0; i < 30; ++i) {
    mover.GetTransform().SetPosition({0, 0, -3.0f + 0.2f * static_cast<float>(i)});
    world.Step();
    frames.push_back(TakeLog());
  }
  Log all;
  for (const Log& f : frames) all.insert(all.end(), f.begin(), f.end());
  EXPECT_EQ(all, (Log{"gate+Mover", "mover+Gate", "gate-Mover", "mover-Gate"}));
}

}  // namespace
}  // namespace coiltest
