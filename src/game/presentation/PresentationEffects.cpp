/*
 * Loads six particle effects from a content directory through a resource store made for this one
 * call, and returns them as shared pointers.
 */
#include "game/presentation/PresentationEffects.h"

#include "engine/assets/ResourceStore.h"
#include "engine/assets/TypeRegistry.h"

namespace game::presentation {

PresentationEffects PresentationEffects::Load(const std::filesystem::path& contentDirectory) {
  // A store of its own: nothing the presentation loads is shared with the game's.
  auto store = engine::assets::ResourceStore::Create(std::make_shared<engine::assets::TypeRegistry>(), contentDirectory);
  // Registered ahead of the loads below, which ask the store for this type.
  store->AddRecordLoader<engine::render::ParticleEffect>();
  const auto load = [&](const char* path) { return store->Load<engine::render::ParticleEffect>(path); };
  // The local store pointer ends with this call; the struct carries its own shared pointers to the
  // effects.
  PresentationEffects effects;
  effects.foodEaten = load("Effects/FoodEaten");
  effects.gateGood = load("Effects/GateGood");
  effects.gateBad = load("Effects/GateBad");
  effects.bodyCut = load("Effects/BodyCut");
  effects.death = load("Effects/Death");
  effects.finish = load("Effects/Finish");
  return effects;
}

}  // namespace game::presentation
