#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/Mat4.h"
#include "common/Quat.h"

#include "engine/physics/DebugLine.h"
#include "render/GpuMeshCache.h"
#include "render/LineBatch.h"
#include "render/SceneLighting.h"
#include "render/ShaderProgram.h"
#include "render/TextureCache.h"

namespace engine::assets {
class ResourceStore;
}
namespace engine::core {
class World;
}
namespace engine::render {
class Camera;
class MeshDrawer;
class VisibilitySystem;
}

namespace render {

// Draws a world as its main camera sees it: every switched-on mesh drawer that the last
// visibility pass found visible, with its material (colour times a repeating texture), lit by
// the scene's light and fogged toward the sky colour, over a clear to the camera's background
// colour. Meshes are uploaded when their version changes, into buffers that are reused.
// Needs a current GL 3.3 context for its whole life.
class SceneRenderer {
 public:
  struct Stats {
    int drawCalls = 0;
    int triangles = 0;
    int lines = 0;
  };

  // Textures load through `store`; without one every texture draws white.
  explicit SceneRenderer(std::shared_ptr<engine::assets::ResourceStore> store);

  // False when the shaders did not build; Error() says why and Draw only clears.
  bool Ready() const { return _program.Id() != 0; }
  const std::string& Error() const { return _error; }

  // Into the bound framebuffer, `width` x `height` pixels. Sets the main camera's aspect.
  void Draw(engine::core::World& world, int width, int height);

  // Collider outlines from the physics debug drawing, over the scene.
  void SetShowColliders(bool show) { _showColliders = show; }
  bool ShowsColliders() const { return _showColliders; }

  // Draws from this pose instead of the main camera's (its lens stays the camera's): a view
  // kept out of the scenery, a shake. Nothing draws from the camera's own pose again until it
  // is cleared. A pose far from the camera's draws every switched-on drawer, since the
  // visibility pass looked from the camera.
  struct ViewPose {
    common::Vec3 position;
    common::Quat rotation;
  };
  void SetViewPose(std::optional<ViewPose> pose) { _viewPose = pose; }
  // The drawers' model matrices are multiplied by `adjustment` from the left when drawn (a
  // squash of the head); empty for none. The drawers must outlive the next Draw.
  void SetDrawnAdjustment(std::span<engine::render::MeshDrawer* const> drawers, const common::Mat4& adjustment);
  // The view-projection and eye of the last Draw, for what is drawn over the scene.
  const common::Mat4& LastViewProjection() const { return _lastViewProjection; }
  const common::Vec3& LastEye() const { return _lastEye; }

  SceneLighting& Lighting() { return _lighting; }
  const Stats& LastStats() const { return _stats; }
  GpuMeshCache& Meshes() { return _meshes; }

 private:
  struct Uniforms {
    int model = -1;
    int normalMatrix = -1;
    int viewProjection = -1;
    int color = -1;
    int texture = -1;
    int tiling = -1;
    int toLight = -1;
    int lightColor = -1;
    int ambient = -1;
    int cameraPosition = -1;
    int fogColor = -1;
    int fogRange = -1;
  };
  void FindUniforms();
  void DrawPass(const engine::render::VisibilitySystem& visibility, bool seeThrough, bool cullByCamera);
  bool FarFromCamera(const engine::render::Camera& camera) const;
  common::Mat4 ModelMatrixOf(const engine::render::MeshDrawer& drawer) const;
  void DrawColliders(engine::core::World& world, const common::Mat4& viewProjection);

  ShaderProgram _program;
  Uniforms _uniforms;
  std::string _error;
  GpuMeshCache _meshes;
  TextureCache _textures;
  SceneLighting _lighting;
  LineBatch _lines;
  std::vector<engine::physics::DebugLine> _outlines;
  bool _showColliders = false;
  int _framesSinceSweep = 0;
  Stats _stats;
  std::optional<ViewPose> _viewPose;
  std::span<engine::render::MeshDrawer* const> _adjusted;
  common::Mat4 _adjustment;
  common::Mat4 _lastViewProjection;
  common::Vec3 _lastEye;
};

}  // namespace render
