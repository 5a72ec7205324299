/*
 * Draws a world in one call: clears to the sky colour, works out the view, sends the uniforms
 * shared by the frame, then walks the visibility system's drawers twice, opaque materials first.
 * DrawPass gets each mesh and texture from its cache and sets the uniforms that differ per drawer.
 * The view pose and the drawn adjustment are set beforehand and stay in force over later frames
 * until replaced. Output goes to the framebuffer the caller has bound.
 */
#include "render/SceneRenderer.h"

#include "render/GlApi.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshDrawer.h"
#include "engine/render/MeshHolder.h"
#include "engine/render/Sky.h"
#include "engine/render/VisibilitySystem.h"

namespace render {

namespace {

// The played level's sky when it has one, else the main camera's background.
engine::render::Color SkyColor(const engine::core::World& world, const engine::render::Camera* camera) {
  if (const auto* visibility = world.FindSystem<engine::render::VisibilitySystem>())
    if (const engine::render::Sky* sky = visibility->ActiveSky()) return sky->SkyColor();
  return camera != nullptr ? camera->BackgroundColor() : engine::render::Color{0.1f, 0.1f, 0.12f, 1.0f};
}

const char* kVertex = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uNormalMatrix;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(uNormalMatrix) * aNormal;
  vUv = aUv;
  gl_Position = uViewProjection * world;
}
)";

// The ambient share and the sun's share add up to 1. With ambient 0.45 and white light, a surface
// facing the sun gets 0.45 + 0.55 = 1.0 of its colour, one with diffuse 0.5 gets 0.725, and one
// facing away gets 0.45.
const char* kFragment = R"(in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform vec2 uTiling;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform float uAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;
void main() {
  vec3 normal = vNormal;
  // Meshes without normals are lit by their faces.
  if (dot(normal, normal) < 1e-10) normal = cross(dFdx(vWorld), dFdy(vWorld));
  normal = normalize(normal);
  vec3 toCamera = uCameraPosition - vWorld;
  // Light both sides the same, whatever the winding of the mesh.
  if (dot(normal, toCamera) < 0.0) normal = -normal;
  float diffuse = max(dot(normal, uToLight), 0.0);
  vec4 albedo = uColor * texture(uTexture, vUv * uTiling);
  vec3 lit = albedo.rgb * (uAmbient + (1.0 - uAmbient) * diffuse * uLightColor);
  float fog = smoothstep(uFogRange.x, uFogRange.y, length(toCamera));
  fragColor = vec4(mix(lit, uFogColor, fog), albedo.a);
}
)";

// Counted in drawn frames, not in time.
constexpr int kSweepInterval = 120;
// Materials below this alpha are drawn as see-through.
constexpr float kOpaqueAlpha = 0.999f;

}  // namespace

SceneRenderer::SceneRenderer(std::shared_ptr<engine::assets::ResourceStore> store) : _textures(std::move(store)) {
  // On failure the uniform locations stay at -1 and the message is kept in _error.
  if (!_program.Build("scene", kVertex, kFragment, _error)) return;
  FindUniforms();
}

void SceneRenderer::FindUniforms() {
  _uniforms.model = _program.Uniform("uModel");
  _uniforms.normalMatrix = _program.Uniform("uNormalMatrix");
  _uniforms.viewProjection = _program.Uniform("uViewProjection");
  _uniforms.color = _program.Uniform("uColor");
  _uniforms.texture = _program.Uniform("uTexture");
  _uniforms.tiling = _program.Uniform("uTiling");
  _uniforms.toLight = _program.Uniform("uToLight");
  _uniforms.lightColor = _program.Uniform("uLightColor");
  _uniforms.ambient = _program.Uniform("uAmbient");
  _uniforms.cameraPosition = _program.Uniform("uCameraPosition");
  _uniforms.fogColor = _program.Uniform("uFogColor");
  _uniforms.fogRange = _program.Uniform("uFogRange");
}

void SceneRenderer::Draw(engine::core::World& world, int width, int height) {
  _stats = {};
  glViewport(0, 0, width, height);
  engine::render::Camera* camera = engine::render::Camera::Main(world);
  const engine::render::Color sky = SkyColor(world, camera);
  glClearColor(sky.r, sky.g, sky.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // The clear comes before this check, so a world without a camera still shows a plain background.
  // The size test also keeps a zero height out of the aspect division below.
  if (camera == nullptr || !Ready() || width <= 0 || height <= 0) return;

  camera->SetAspect(static_cast<float>(width) / static_cast<float>(height));
  // The pose says where the eye stands in the world; its inverse takes world points into the eye's
  // space. The projection still comes from the camera.
  const common::Mat4 view = _viewPose ? common::Mat4::TRS(_viewPose->position, _viewPose->rotation, common::Vec3::One()).Inverse()
                                      : camera->ViewMatrix();
  const common::Mat4 viewProjection = camera->ProjectionMatrix() * view;
  const common::Vec3 eye = _viewPose ? _viewPose->position : camera->GetTransform().Position();
  // Visibility was worked out from the camera, so its answers are used only while the drawing pose
  // is close to it.
  const bool cullByCamera = !FarFromCamera(*camera);
  _lastViewProjection = viewProjection;
  _lastEye = eye;
  // The shader wants the direction toward the light, the opposite of the way it travels.
  const common::Vec3 toLight = common::Normalize(_lighting.lightDirection * -1.0f);
  // Fog must be complete by the far clip, or distant surfaces would be cut off in plain sight.
  // With the default 45 to 160 and a far clip of 60, fog ends at 60 and starts at min(45, 30) =
  // 30, which also keeps the start below the end.
  const float fogEnd = std::min(_lighting.fogEnd, camera->FarClip());

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

  _program.Use();
  glUniformMatrix4fv(_uniforms.viewProjection, 1, GL_FALSE, viewProjection.m.data());
  glUniform3f(_uniforms.toLight, toLight.x, toLight.y, toLight.z);
  glUniform3f(_uniforms.lightColor, _lighting.lightColor.r, _lighting.lightColor.g, _lighting.lightColor.b);
  glUniform1f(_uniforms.ambient, _lighting.ambient);
  glUniform3f(_uniforms.cameraPosition, eye.x, eye.y, eye.z);
  glUniform3f(_uniforms.fogColor, sky.r, sky.g, sky.b);
  glUniform2f(_uniforms.fogRange, std::min(_lighting.fogStart, fogEnd * 0.5f), fogEnd);
  // Texture unit 0, the one DrawPass binds each material's texture to.
  glUniform1i(_uniforms.texture, 0);

  if (const auto* visibility = world.FindSystem<engine::render::VisibilitySystem>()) {
    // Opaque surfaces first; see-through ones (gates) after them without writing depth, so
    // they never hide what stands behind them.
    DrawPass(*visibility, false, cullByCamera);
    glDepthMask(GL_FALSE);
    DrawPass(*visibility, true, cullByCamera);
    // Depth clears obey this mask too: left off, the next frame's clear would not reset the depth
    // buffer.
    glDepthMask(GL_TRUE);
  }
  glBindVertexArray(0);

  // Comes after both passes because the line batch switches to its own program and ignores depth;
  // surfaces drawn later could paint over the lines.
  if (_showColliders) DrawColliders(world, viewProjection);
  if (++_framesSinceSweep >= kSweepInterval) {
    _framesSinceSweep = 0;
    _meshes.Sweep();
  }
}

void SceneRenderer::SetDrawnAdjustment(std::span<engine::render::MeshDrawer* const> drawers,
                                       const common::Mat4& adjustment) {
  // Only the span is stored, not the drawers it points to, so the caller's array must stay alive
  // while it is set.
  _adjusted = drawers;
  _adjustment = adjustment;
}

bool SceneRenderer::FarFromCamera(const engine::render::Camera& camera) const {
  if (!_viewPose) return false;
  constexpr float kNearEnough = 1.0f;     // units
  constexpr float kSameAim = 0.9995f;     // quaternion dot
  const engine::core::Transform& t = camera.GetTransform();
  const common::Quat& a = _viewPose->rotation;
  const common::Quat b = t.Rotation();
  // A quaternion and its negative are the same rotation, hence the absolute value. The dot product
  // is the cosine of half the angle between the two aims, so 0.9995 allows about 3.6 degrees.
  const float aim = std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
  return common::Distance(_viewPose->position, t.Position()) > kNearEnough || aim < kSameAim;
}

common::Mat4 SceneRenderer::ModelMatrixOf(const engine::render::MeshDrawer& drawer) const {
  const common::Mat4& model = drawer.GetTransform().LocalToWorld();
  // Multiplying from the left applies the adjustment after the model matrix, in world space.
  // Drawers are matched by address.
  for (const engine::render::MeshDrawer* adjusted : _adjusted)
    if (adjusted == &drawer) return _adjustment * model;
  return model;
}

void SceneRenderer::DrawPass(const engine::render::VisibilitySystem& visibility, bool seeThrough, bool cullByCamera) {
  static const engine::render::Material kDefaultMaterial{};
  for (engine::render::MeshDrawer* drawer : visibility.Drawers()) {
    if (drawer == nullptr || !drawer->IsSwitchedOn() || (cullByCamera && !drawer->IsVisible())) continue;
    const engine::render::Material& material =
        drawer->GetMaterial() != nullptr ? *drawer->GetMaterial() : kDefaultMaterial;
    // Each drawer passes this test in just one of the two passes: alpha 0.5 is drawn when
    // seeThrough is true, alpha 1 when it is false. Texture alpha plays no part.
    if ((material.color.a < kOpaqueAlpha) != seeThrough) continue;
    const engine::render::MeshHolder* holder = drawer->Holder();
    if (holder == nullptr || holder->GetMesh() == nullptr) continue;
    // Get also uploads any changed mesh data, so the index count is read after it.
    GpuMesh& gpu = _meshes.Get(holder->GetMesh());
    if (gpu.IndexCount() == 0) continue;
    const common::Mat4 model = ModelMatrixOf(*drawer);
    // The inverse transpose keeps normals perpendicular under uneven scaling. Stretching x by 2
    // turns the normal (1, 1, 0) into (0.5, 1, 0), still at right angles to the stretched surface
    // direction (2, -1, 0).
    const common::Mat4 normalMatrix = model.Inverse().Transposed();
    glUniformMatrix4fv(_uniforms.model, 1, GL_FALSE, model.m.data());
    glUniformMatrix4fv(_uniforms.normalMatrix, 1, GL_FALSE, normalMatrix.m.data());
    glUniform4f(_uniforms.color, material.color.r, material.color.g, material.color.b, material.color.a);
    glUniform2f(_uniforms.tiling, material.tiling.x, material.tiling.y);
    _textures.Get(material.texture).Bind(0);
    gpu.Draw();
    ++_stats.drawCalls;
    _stats.triangles += gpu.IndexCount() / 3;
  }
}

void SceneRenderer::DrawColliders(engine::core::World& world, const common::Mat4& viewProjection) {
  auto* physics = world.FindSystem<engine::physics::PhysicsWorld>();
  if (physics == nullptr) return;
  // Emptied but not freed, so the list's memory serves the next frame.
  _outlines.clear();
  physics->CollectOutlines(_outlines);
  _lines.Draw(_outlines, viewProjection);
  _stats.lines = static_cast<int>(_outlines.size());
}

}  // namespace render
