#pragma once

#include "engine/assets/FieldList.h"
#include "engine/cameras/CameraBlender.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"

namespace game::infrastructure {

// The game scene's well-known objects, set by the level designer and published for the whole
// game once the bootstrapper starts: where levels go, where screens go, and the camera blender.
// The published handles read as absent once their scene is gone.
class GameSceneReferences : public engine::core::Component {
 public:
  static void DescribeFields(engine::assets::FieldList<GameSceneReferences>& fields);

  // Publishes the three references; the bootstrapper calls it first thing on creation.
  void Init();
  // What a scene built in code (tests, tools) sets instead of the editor fields.
  void SetReferences(engine::core::SceneObject* gameRootObject, engine::core::SceneObject* uiRootObject,
                     engine::cameras::CameraBlender* cameraBrain) {
    gameRoot = gameRootObject;
    uiRoot = uiRootObject;
    _cameraBrain = cameraBrain;
  }

  static const engine::core::Handle<engine::core::SceneObject>& GameRoot() { return s_gameRoot; }
  static const engine::core::Handle<engine::core::SceneObject>& UiRoot() { return s_uiRoot; }
  static const engine::core::Handle<engine::cameras::CameraBlender>& CameraBrain() { return s_cameraBrain; }

 private:
  engine::core::Handle<engine::core::SceneObject> gameRoot;
  engine::core::Handle<engine::core::SceneObject> uiRoot;
  engine::core::Handle<engine::cameras::CameraBlender> _cameraBrain;

  static inline engine::core::Handle<engine::core::SceneObject> s_gameRoot;
  static inline engine::core::Handle<engine::core::SceneObject> s_uiRoot;
  static inline engine::core::Handle<engine::cameras::CameraBlender> s_cameraBrain;
};

}  // namespace game::infrastructure
