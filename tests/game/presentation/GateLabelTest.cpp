/*
 * Checks the lines of text a gate shows for what its triggers do to the snake. Plain settings go
 * straight to BodyTriggerLabelLines, while gates built in a world or loaded from bundled templates
 * are read through GateLabelLines. Each expected line pairs its text with a flag that is true for
 * an amount above zero and false for one below.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/EngineTypes.h"
#include "engine/assets/ResourceStore.h"
#include "engine/assets/Template.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "game/level/BodyScaleTrigger.h"
#include "game/level/HeadScaleTrigger.h"
#include "game/level/LevelTypes.h"
#include "game/presentation/GateLabel.h"

namespace {

using game::presentation::GateLabelLine;
using game::presentation::GateLabelLines;
using Lines = std::vector<GateLabelLine>;

const std::string kWidth = game::presentation::WIDTH_SIGN;
const std::string kHead = game::presentation::HEAD_SIGN;

TEST(GateLabelTest, BodySettingsGiveALengthLineThenAWidthLine) {
  struct Case {
    int length;
    float width;
    Lines expected;
  };
  // Widths are fractions shown as percentages: 0.3 gives +30%, and 0.004 gives +0.4% rather than
  // rounding away to zero. A setting of zero adds no line, so a trigger with both at zero has an
  // empty label.
  const Case cases[] = {
      {5, 0.0f, {{"+5", true}}},
      {-3, 0.0f, {{"-3", false}}},
      {0, 0.3f, {{kWidth + " +30%", true}}},
      {0, -0.25f, {{kWidth + " -25%", false}}},
      {0, 0.004f, {{kWidth + " +0.4%", true}}},
      {10, -0.5f, {{"+10", true}, {kWidth + " -50%", false}}},
      {0, 0.0f, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.length) + " / " + std::to_string(c.width));
    // The settings take the width first and the length second, the reverse of Case.
    EXPECT_EQ(game::presentation::BodyTriggerLabelLines({c.width, c.length}), c.expected);
  }
}

TEST(GateLabelTest, HeadTriggersShowTheirAmountProportionalOrAveraged) {
  engine::core::World world;
  auto& gate = world.CreateObject("Gate");
  auto& head = gate.AddComponent<game::level::HeadScaleTrigger>();
  head._shouldScaleProportionally = true;
  head._proportionalScaler = 0.5f;
  EXPECT_EQ(GateLabelLines(gate), (Lines{{kHead + " +50%", true}}));

  // The proportional scaler stays at 0.5, so reading -30% shows that the flag alone picks which
  // field counts.
  head._shouldScaleProportionally = false;
  head._scaleMultiplier = {-0.3f, -0.3f, -0.3f};
  EXPECT_EQ(GateLabelLines(gate), (Lines{{kHead + " -30%", false}}));

  head._scaleMultiplier = {0, 0, 0};
  EXPECT_TRUE(GateLabelLines(gate).empty());
}

TEST(GateLabelTest, AGateWithSeveralTriggersListsThemInComponentOrder) {
  engine::core::World world;
  auto& gate = world.CreateObject("Gate");
  // Braces give width, then length, yet the length line is expected first.
  gate.AddComponent<game::level::BodyScaleTrigger>()._scale = {0.2f, -4};
  auto& head = gate.AddComponent<game::level::HeadScaleTrigger>();
  head._shouldScaleProportionally = true;
  head._proportionalScaler = 0.1f;
  EXPECT_EQ(GateLabelLines(gate), (Lines{{"-4", false}, {kWidth + " +20%", true}, {kHead + " +10%", true}}));
}

TEST(GateLabelTest, BundledGatesSayWhatTheyDo) {
  auto registry = std::make_shared<engine::assets::TypeRegistry>();
  engine::assets::RegisterEngineTypes(*registry);
  engine::physics::RegisterPhysicsTypes(*registry);
  engine::render::RegisterRenderTypes(*registry);
  game::level::RegisterLevelTypes(*registry);
  auto store = engine::assets::ResourceStore::Create(registry, COIL_CONTENT_DIR);
  const std::pair<const char*, Lines> cases[] = {
      {"Templates/Level/GateWider", {{kWidth + " +30%", true}}},
      {"Templates/Level/GateNarrower", {{kWidth + " -30%", false}}},
      {"Templates/Level/GateLonger", {{"+10", true}}},
      {"Templates/Level/GateShorter", {{"-5", false}}},
      {"Templates/Level/GateBiggerHead", {{kHead + " +50%", true}}},
  };
  for (const auto& [path, expected] : cases) {
    SCOPED_TRACE(path);
    // A fresh world for each template keeps the gates of earlier cases out.
    engine::core::World world;
    auto asset = store->Load<engine::assets::Template>(path);
    // A failed load ends the whole test here, because the pointer is used next.
    ASSERT_NE(asset, nullptr);
    engine::core::SceneObject* gate = asset->Instantiate(world);
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(GateLabelLines(*gate), expected);
  }
}

}  // namespace
