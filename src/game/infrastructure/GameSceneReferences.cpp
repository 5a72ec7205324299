/*
 * Copies the component's three scene handles into static ones, which other code reads without a
 * reference to the component. Running Init again replaces all three.
 */
#include "game/infrastructure/GameSceneReferences.h"

#include "engine/assets/Reflection.h"

namespace game::infrastructure {

void GameSceneReferences::DescribeFields(engine::assets::FieldList<GameSceneReferences>& fields) {
  fields.Field("gameRoot", &GameSceneReferences::gameRoot)
      .Field("uiRoot", &GameSceneReferences::uiRoot)
      .Field("_cameraBrain", &GameSceneReferences::_cameraBrain);
}

void GameSceneReferences::Init() {
  s_gameRoot = gameRoot;
  s_uiRoot = uiRoot;
  s_cameraBrain = _cameraBrain;
}

}  // namespace game::infrastructure
