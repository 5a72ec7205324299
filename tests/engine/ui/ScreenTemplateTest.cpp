#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/EngineTypes.h"
#include "engine/assets/ResourceStore.h"
#include "engine/assets/Template.h"
#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/ButtonPointerSystem.h"

namespace {

using engine::ui::Button;

// A screen placed by its template under the UI root is clicked by scripted clicks and by the
// pointer alike.
TEST(ScreenTemplateTest, ButtonFromATemplateUnderTheUiRootTakesScriptedAndPointerClicks) {
  auto registry = std::make_shared<engine::assets::TypeRegistry>();
  engine::assets::RegisterEngineTypes(*registry);
  const auto store = engine::assets::ResourceStore::Create(registry, COIL_TEST_SOURCE_DIR "/fixtures");
  const auto screen = store->Load<engine::assets::Template>("Templates/ResultScreen");
  ASSERT_NE(screen, nullptr);

  engine::core::World world;
  world.System<engine::ui::ButtonPointerSystem>();
  auto& uiRoot = world.CreateObject("UI");
  ASSERT_NE(screen->Instantiate(world, &uiRoot), nullptr);
  auto* button = world.FindObject("UI/ResultScreen/Restart")->GetComponent<Button>();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->label, "Restart");
  int clicks = 0;
  button->AddClickListener(Button::ClickListener::FromCallable([&] { ++clicks; }));

  // On a 540 x 960 screen (half scale) the button spans x 150..390 and y 810..880.
  auto script = std::make_shared<engine::input::ScriptedInputSource>();
  script->SetScreenSize(540, 960)
      .Click(1, "UI/ResultScreen/Restart")
      .Press(2, {270, 850})
      .Release(3)
      .Press(4, {270, 700})  // above the button
      .Release(5);
  world.System<engine::input::InputSystem>().SetSource(script);
  const engine::core::LogCapture log;
  for (int i = 0; i < 5; ++i) world.Step();
  EXPECT_EQ(clicks, 2);
  EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
