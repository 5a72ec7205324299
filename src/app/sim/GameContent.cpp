/*
 * Builds a resource store that knows the engine's and the game's types. RegisterTypes fills a type
 * registry by calling each module's own registration function, and CreateStore puts that registry,
 * the content's physics layer names and the animation and physics loaders together into one store.
 * A new module with types of its own needs its call added to RegisterTypes.
 */
#include "app/sim/GameContent.h"

#include "engine/animation/AnimationLoaders.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/assets/EngineTypes.h"
#include "engine/assets/ResourceStore.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/cameras/CameraTypes.h"
#include "engine/paths/PathTypes.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsLoaders.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "game/cameras/CameraTypes.h"
#include "game/configs/ConfigTypes.h"
#include "game/infrastructure/InfrastructureTypes.h"
#include "game/level/LevelHelperTypes.h"
#include "game/level/LevelTypes.h"
#include "game/snake/control/ControlTypes.h"
#include "game/snake/movement/MovementTypes.h"
#include "game/snake/view/ViewTypes.h"
#include "game/ui/screens/ScreenTypes.h"

namespace app::sim {

// Adds to the registry it is given and keeps nothing itself, so it can also fill a registry that
// has no store.
void GameContent::RegisterTypes(engine::assets::TypeRegistry& registry) {
  engine::assets::RegisterEngineTypes(registry);
  engine::animation::RegisterAnimationTypes(registry);
  engine::cameras::RegisterCameraTypes(registry);
  engine::paths::RegisterPathTypes(registry);
  engine::physics::RegisterPhysicsTypes(registry);
  engine::render::RegisterRenderTypes(registry);
  game::cameras::RegisterCameraSwitchTypes(registry);
  game::configs::RegisterConfigTypes(registry);
  game::infrastructure::RegisterInfrastructureTypes(registry);
  game::level::RegisterLevelTypes(registry);
  game::level::RegisterLevelHelperTypes(registry);
  game::snake::control::RegisterControlTypes(registry);
  game::snake::movement::RegisterMovementTypes(registry);
  game::snake::view::RegisterViewTypes(registry);
  game::ui::screens::RegisterScreenTypes(registry);
}

std::shared_ptr<engine::assets::ResourceStore> GameContent::CreateStore(const std::filesystem::path& contentRoot) {
  auto registry = std::make_shared<engine::assets::TypeRegistry>();
  RegisterTypes(*registry);
  // The layer names come from the content folder, so they are copied for each store, while the
  // registry is still at hand.
  engine::physics::PhysicsLayers::CopyContentNamesTo(contentRoot, registry->Layers());
  // The registry pointer is moved into the store and is empty after this line; anything that needs
  // it must come before.
  auto store = engine::assets::ResourceStore::Create(std::move(registry), contentRoot);
  // Loaders are added to the store itself, so this waits until it exists and ends before any
  // caller can ask it for an asset.
  engine::animation::AddAnimationLoaders(*store);
  engine::physics::AddPhysicsLoaders(*store);
  return store;
}

}  // namespace app::sim
