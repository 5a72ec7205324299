// libFuzzer harness: one level template as the fuzzer writes it, loaded by the game's resource
// store and built into a scene that has the game's services, then played for a few frames.
// Problems must come out as log lines; a crash, a hang or a sanitizer report is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/sim/GameContent.h"
#include "engine/assets/AssetServices.h"
#include "engine/assets/ResourceStore.h"
#include "engine/assets/SceneLoader.h"
#include "engine/assets/Template.h"
#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/settings/TemporaryDataDirectory.h"
#include "engine/ui/ButtonPointerSystem.h"
#include "engine/core/Handle.h"
#include "game/infrastructure/GameSceneReferences.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFramesPlayed = 3;

// The bundled content copied into a scratch folder, with the game scene loaded from it once;
// every input becomes Levels/Fuzz.json in that folder.
class FuzzScene {
 public:
  FuzzScene() {
    fs::copy(COIL_CONTENT_DIR, _data.Path() / "content", fs::copy_options::recursive);
    _content = _data.Path() / "content";
    auto store = app::sim::GameContent::CreateStore(_content);
    _world = std::make_unique<engine::core::World>();
    _world->Clock().UseFixedStep(1.0f / 60.0f);
    _world->System<engine::assets::AssetServices>().SetStore(store);
    // The pointer is held down so the snakes of the level run.
    auto input = std::make_shared<engine::input::ScriptedInputSource>();
    input->Press(1, {360.0f, 900.0f}).Drag(2, {420.0f, 900.0f}, 60);
    _world->System<engine::input::InputSystem>().SetSource(input);
    _world->System<engine::ui::ButtonPointerSystem>();
    if (engine::assets::SceneLoader(store, *_world).LoadScene(0) == nullptr ||
        game::infrastructure::GameSceneReferences::GameRoot().Get() == nullptr)
      std::abort();  // the bundled scene must load, or nothing below means anything
  }

  void Play(const std::uint8_t* data, std::size_t size) {
    std::ofstream(_content / "Levels" / "Fuzz.json", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // A store of its own per input: nothing of the last input is cached.
    auto store = app::sim::GameContent::CreateStore(_content);
    const auto level = store->Load<engine::assets::Template>("Levels/Fuzz");
    if (level == nullptr) return;
    // As the game places a level: under the game root, with the game's services registered.
    engine::core::SceneObject* root = game::infrastructure::GameSceneReferences::GameRoot().Get();
    const engine::core::Handle<engine::core::SceneObject> instance(level->Instantiate(*_world, root));
    if (!instance.IsAlive()) return;
    for (int frame = 0; frame < kFramesPlayed; ++frame) _world->Step();
    if (engine::core::SceneObject* placed = instance.Get()) _world->Destroy(*placed);
    _world->Step();
  }

 private:
  engine::settings::TemporaryDataDirectory _data;
  fs::path _content;
  std::unique_ptr<engine::core::World> _world;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static engine::core::LogCapture* log = new engine::core::LogCapture(true);  // lives to the end
  static FuzzScene* scene = new FuzzScene();
  log->Clear();
  scene->Play(data, size);
  return 0;
}
