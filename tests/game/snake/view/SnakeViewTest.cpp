#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "common/Curve.h"
#include "engine/animation/AnimationController.h"
#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/render/MeshDrawer.h"
#include "engine/render/MeshHolder.h"
#include "engine/render/MeshStreamTracker.h"
#include "game/snake/view/SnakeHead.h"
#include "game/snake/view/SnakeView.h"

namespace {

using common::Vec3;
using game::snake::model::SnakeNode;
using game::snake::view::SnakeView;

game::configs::SnakeConfig ViewConfig() {
  game::configs::SnakeConfig::Values v;
  v.defaultLength = 10.0f;
  v.nodeDistance = 0.5f;
  v.diameter = 2.0f;
  v.verticesInNode = 8;
  v.textureSize = {2.0f, 1.0f};
  v.lookDirectionLerpSpeed = 10.0f;
  v.headScaleSpeed = 0.5f;
  v.headScaleCurve = common::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  return game::configs::SnakeConfig(v);
}

std::vector<SnakeNode> Chain(int count) {
  std::vector<SnakeNode> nodes;
  for (int i = 0; i < count; ++i) {
    SnakeNode node(Vec3{0.0f, 0.0f, -0.5f * static_cast<float>(i)});
    node.NodeLength = 0.5f * static_cast<float>(i);
    nodes.push_back(node);
  }
  return nodes;
}

struct ViewFixture : ::testing::Test {
  engine::core::World world;
  engine::core::SceneObject& level = world.CreateObject("Level");
  engine::core::SceneObject& snake = world.CreateObject("Snake", &level);
  engine::core::SceneObject& head = world.CreateObject("Head", &snake);
  std::shared_ptr<const engine::render::Material> material = std::make_shared<engine::render::Material>();
  std::unique_ptr<SnakeView> view;

  void SetUp() override {
    world.Clock().UseFixedStep(0.02f);
    level.GetTransform().SetPosition({3, 0, 0});
    snake.AddComponent<engine::render::MeshHolder>();
    snake.AddComponent<engine::render::MeshDrawer>(material);
    auto& headComponent = head.AddComponent<game::snake::view::SnakeHead>();
    headComponent._animator = &head.AddComponent<engine::animation::AnimationController>();
    headComponent._animationsEvents = &head.AddComponent<game::snake::view::SnakeHeadAnimationEvents>();
    view = std::make_unique<SnakeView>(snake);
    view->Initialize(ViewConfig());
  }

  std::vector<engine::core::SceneObject*> SlicedParts() const {
    std::vector<engine::core::SceneObject*> parts;
    for (auto* child : level.Children())
      if (child->Name() == "SlicedPart") parts.push_back(child);
    return parts;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step();
  }
};

TEST_F(ViewFixture, UpdateViewFillsTheBodyMeshAndAimsTheHead) {
  std::vector<SnakeNode> nodes = Chain(4);
  nodes[0].Direction = Vec3::Right();
  view->UpdateView(nodes, Vec3::Up());
  const auto& mesh = *view->BodyMesh();
  EXPECT_EQ(mesh.VertexCount(), 4 * 9);
  EXPECT_EQ(mesh.Triangles().size(), static_cast<std::size_t>(3 * (2 * (3 * 9 - 1) + 6)));
  EXPECT_EQ(mesh.Normals().size(), 36u);
  EXPECT_EQ(mesh.UVs(0).size(), 36u);
  EXPECT_EQ(snake.GetComponent<engine::render::MeshHolder>()->GetMesh(), view->BodyMesh());
  EXPECT_NEAR(common::Angle(view->Head()->TargetLookRotation(), common::Quat::LookRotation(Vec3::Right())), 0.0f,
              0.05f);
}

// What a renderer's copy of the body would send each frame: a moving body changes its
// positions and normals only; its texture coordinates and triangles change with its node count.
TEST_F(ViewFixture, AMovingBodyChangesOnlyItsPositionsAndNormalsUntilItsNodeCountChanges) {
  using engine::render::MeshStream;
  using engine::render::MeshStreamTracker;
  constexpr unsigned kMoved = MeshStreamTracker::Bit(MeshStream::Positions) | MeshStreamTracker::Bit(MeshStream::Normals);
  std::vector<SnakeNode> nodes = Chain(6);
  view->UpdateView(nodes, Vec3::Up());
  MeshStreamTracker gpuCopy;
  EXPECT_EQ(gpuCopy.TakeChanged(*view->BodyMesh()), MeshStreamTracker::kAllStreams);
  EXPECT_TRUE(gpuCopy.IsCurrent(*view->BodyMesh()));

  for (int frame = 0; frame < 3; ++frame) {
    for (SnakeNode& node : nodes) node.Position += Vec3{0.25f, 0.0f, 0.5f};
    nodes[0].Direction = Vec3::Right();
    view->UpdateView(nodes, Vec3::Up());
    EXPECT_FALSE(gpuCopy.IsCurrent(*view->BodyMesh()));
    EXPECT_EQ(gpuCopy.TakeChanged(*view->BodyMesh()), kMoved) << frame;
  }
  nodes.push_back(SnakeNode(nodes.back().Position + Vec3{0.0f, 0.0f, -0.5f}));
  view->UpdateView(nodes, Vec3::Up());
  EXPECT_EQ(gpuCopy.TakeChanged(*view->BodyMesh()), MeshStreamTracker::kAllStreams);
  nodes[0].Position.x += 0.25f;
  view->UpdateView(nodes, Vec3::Up());
  EXPECT_EQ(gpuCopy.TakeChanged(*view->BodyMesh()), kMoved);
  EXPECT_EQ(gpuCopy.TakeChanged(*view->BodyMesh()), 0u) << "nothing changed since the last look";
  // A body that stands still (a snake waiting at the start) is not built again.
  const auto builds = view->BodyMeshBuilds();
  for (int frame = 0; frame < 3; ++frame) view->UpdateView(nodes, Vec3::Up());
  EXPECT_TRUE(gpuCopy.IsCurrent(*view->BodyMesh()));
  EXPECT_EQ(view->BodyMeshBuilds(), builds);
  // Nor does the snake's placement change it unless it moves the body in the snake's space.
  snake.GetTransform().SetLocalPosition({0, 0, 1});
  view->UpdateView(nodes, Vec3::Up());
  EXPECT_EQ(gpuCopy.TakeChanged(*view->BodyMesh()), kMoved);
}

// The mesh is built only when read, from the chain and placement of the last UpdateView:
// at each look it shows what a view read after every frame (as the body was built before)
// shows. Between looks every array whose data changed has its version moved, and no array
// moved that did not also move in the view read every frame.
TEST_F(ViewFixture, TheBodyBuiltWhenReadIsTheBodyBuiltEveryFrame) {
  using engine::render::MeshStream;
  using engine::render::MeshStreamTracker;
  engine::core::SceneObject& other = world.CreateObject("Other", &level);
  engine::core::SceneObject& otherHead = world.CreateObject("Head", &other);
  other.AddComponent<engine::render::MeshHolder>();
  other.AddComponent<engine::render::MeshDrawer>(material);
  auto& headComponent = otherHead.AddComponent<game::snake::view::SnakeHead>();
  headComponent._animator = &otherHead.AddComponent<engine::animation::AnimationController>();
  headComponent._animationsEvents = &otherHead.AddComponent<game::snake::view::SnakeHeadAnimationEvents>();
  SnakeView everyFrame(other);
  everyFrame.Initialize(ViewConfig());
  MeshStreamTracker lazyCopy;
  MeshStreamTracker eagerCopy;
  unsigned eagerChanged = 0;
  std::vector<Vec3> seenPositions;
  std::vector<Vec3> seenNormals;
  std::vector<common::Vec2> seenUVs;
  std::vector<int> seenTriangles;

  std::vector<SnakeNode> nodes = Chain(6);
  const auto frame = [&](bool look) {
    for (engine::core::SceneObject* root : {&snake, &other}) root->GetTransform().SetPosition(nodes[0].Position);
    view->UpdateView(nodes, Vec3::Up());
    everyFrame.UpdateView(nodes, Vec3::Up());
    eagerChanged |= eagerCopy.TakeChanged(*everyFrame.BodyMesh());
    (void)everyFrame.BodyMesh()->Normals();
    if (!look) return;
    const auto builds = view->BodyMeshBuilds();
    const engine::render::Mesh& lazy = *view->BodyMesh();
    const engine::render::Mesh& eager = *everyFrame.BodyMesh();
    const unsigned lazyChanged = lazyCopy.TakeChanged(lazy);
    EXPECT_EQ(lazyChanged & ~eagerChanged, 0u);
    eagerChanged = 0;
    const auto expectMovedIfChanged = [&](auto& seen, auto now, MeshStream stream) {
      if (!std::ranges::equal(seen, now)) {
        EXPECT_NE(lazyChanged & MeshStreamTracker::Bit(stream), 0u);
      }
      seen.assign(now.begin(), now.end());
    };
    expectMovedIfChanged(seenPositions, lazy.Positions(), MeshStream::Positions);
    expectMovedIfChanged(seenNormals, lazy.Normals(), MeshStream::Normals);
    expectMovedIfChanged(seenUVs, lazy.UVs(0), MeshStream::UVs);
    expectMovedIfChanged(seenTriangles, lazy.Triangles(), MeshStream::Indices);
    EXPECT_TRUE(std::ranges::equal(lazy.Positions(), eager.Positions()));
    EXPECT_TRUE(std::ranges::equal(lazy.Normals(), eager.Normals()));
    EXPECT_TRUE(std::ranges::equal(lazy.UVs(0), eager.UVs(0)));
    EXPECT_TRUE(std::ranges::equal(lazy.Triangles(), eager.Triangles()));
    EXPECT_TRUE(std::ranges::equal(lazy.Layout(), eager.Layout()));
    EXPECT_EQ(lazy.GetBounds(), eager.GetBounds());
    EXPECT_LE(view->BodyMeshBuilds(), builds + 1) << "one build for any number of frames in between";
  };
  const auto move = [&](const Vec3& by) {
    for (SnakeNode& node : nodes) node.Position += by;
  };
  frame(true);
  for (int i = 0; i < 4; ++i) {  // moving, turning its head, looked at every other frame
    move({0.1f, 0.0f, 0.5f});
    nodes[0].Direction = common::Normalize(Vec3{0.2f * static_cast<float>(i), 0.0f, 1.0f});
    frame(i % 2 == 1);
  }
  for (int grown = 0; grown < 3; ++grown) {  // growing at the tail, one look after three frames
    nodes.push_back(SnakeNode(nodes.back().Position + Vec3{0.0f, 0.0f, -0.5f}));
    nodes.back().NodeLength = nodes[nodes.size() - 2].NodeLength + 0.5f;
    nodes[3].EffectNodeScale = 1.0f + 0.2f * static_cast<float>(grown);
    frame(grown == 2);
  }
  view->Slice(nodes, 4);  // cut: the frozen tail is built with the same builder in between
  everyFrame.Slice(nodes, 4);
  nodes.erase(nodes.begin() + 4, nodes.end());
  frame(false);
  move({0.0f, 0.0f, 0.5f});
  frame(true);
  frame(true);  // standing still: nothing changed in either
  frame(false);
  nodes.push_back(SnakeNode(nodes.back().Position + Vec3{0.0f, 0.0f, -0.5f}));  // grows and shrinks back unseen
  frame(false);
  nodes.pop_back();
  frame(true);
  move({0.0f, 0.0f, 0.5f});
  frame(false);
  frame(false);  // standing still while nobody looks
  move({0.0f, 0.0f, -0.5f});  // back where it was when last looked at, unseen
  frame(false);
  frame(true);
}

// What a headless frame costs the view: a copy of the chain; the tube waits for a reader.
TEST_F(ViewFixture, FramesNobodyLooksAtBuildNoMesh) {
  std::vector<SnakeNode> nodes = Chain(8);
  for (int frame = 0; frame < 5; ++frame) {
    for (SnakeNode& node : nodes) node.Position.z += 0.5f;
    view->UpdateView(nodes, Vec3::Up());
  }
  EXPECT_EQ(view->BodyMeshBuilds(), 0u);
  EXPECT_EQ(view->BodyMesh()->VertexCount(), 8 * 9);
  EXPECT_EQ(view->BodyMeshBuilds(), 1u);
  (void)view->BodyMesh()->Positions();
  (void)view->BodyMesh()->GetBounds();
  EXPECT_EQ(view->BodyMeshBuilds(), 1u) << "read again without a change in between";
}

// The body mesh as it would be made from scratch: the bounds worked out from its positions.
void ExpectBoundsOfItsVertices(const engine::render::Mesh& mesh) {
  engine::render::Mesh fresh = mesh;
  fresh.RecalculateBounds();
  EXPECT_EQ(mesh.GetBounds(), fresh.GetBounds());
}

TEST_F(ViewFixture, TheBodyBoundsFollowTheVerticesAsTheChainMovesGrowsAndShrinks) {
  snake.GetTransform().SetLocalPosition({1, 2, 3});
  std::vector<SnakeNode> nodes = Chain(6);
  view->UpdateView(nodes, Vec3::Up());
  ExpectBoundsOfItsVertices(*view->BodyMesh());
  for (SnakeNode& node : nodes) node.Position += Vec3{0.5f, -1.0f, 4.0f};
  nodes[5].NodeScale = 3.0f;
  view->UpdateView(nodes, Vec3::Up());
  ExpectBoundsOfItsVertices(*view->BodyMesh());
  view->UpdateView(Chain(12), Vec3::Up());
  ExpectBoundsOfItsVertices(*view->BodyMesh());
  view->UpdateView(Chain(1), Vec3::Up());
  ExpectBoundsOfItsVertices(*view->BodyMesh());
}

TEST_F(ViewFixture, TheBodyMeshIsWhatAFreshBuildGivesWhateverItKeptFromTheFrameBefore) {
  const auto config = ViewConfig();
  const auto expectAsFresh = [&](const std::vector<SnakeNode>& nodes) {
    view->UpdateView(nodes, Vec3::Up());
    game::snake::view::SnakeMeshBuilder fresh(config.VerticesInNode(), config.TextureRation(), config.Diameter(),
                                              config.DiameterMultiplier(), snake);
    const auto built = fresh.BuildMesh(nodes);
    const auto& mesh = *view->BodyMesh();
    EXPECT_TRUE(std::ranges::equal(mesh.Positions(), built.vertices));
    EXPECT_TRUE(std::ranges::equal(mesh.UVs(0), built.uv));
    EXPECT_TRUE(std::ranges::equal(mesh.Triangles(), built.triangles));
  };
  std::vector<SnakeNode> nodes = Chain(6);
  expectAsFresh(nodes);
  expectAsFresh(nodes);
  nodes[2].NodeLength = 0.75f;
  expectAsFresh(nodes);
  expectAsFresh(Chain(9));  // the first six keep their v's; the count changed
  view->Slice(Chain(9), 0);  // the builder makes the cut-off part in between
  expectAsFresh(Chain(9));
  view->Slice(Chain(9), 3);
  expectAsFresh(Chain(9));
  expectAsFresh(Chain(4));
  // Rings kept from the frame before: one node moved, one turned, then the whole snake moved.
  nodes = Chain(4);
  expectAsFresh(nodes);
  nodes[1].Position.x += 0.25f;
  nodes[2].Direction = common::Normalize(Vec3{0, 1, 1});
  expectAsFresh(nodes);
  snake.GetTransform().SetLocalPosition({0, 1, 0});
  expectAsFresh(nodes);
  // Someone else wrote over the body mesh: it is made whole again.
  for (Vec3& p : view->BodyMesh()->EditPositions()) p = Vec3::Zero();
  expectAsFresh(nodes);
}

// A chain handed over with the revision of the copy is taken as the copy without comparing
// its nodes; the placement is still compared, and a new revision compares the nodes again.
TEST_F(ViewFixture, AChainFollowedByRevisionGivesWhatComparingItsNodesGives) {
  const auto config = ViewConfig();
  const auto expectAsFresh = [&](const std::vector<SnakeNode>& nodes, std::uint64_t revision) {
    view->UpdateView(nodes, Vec3::Up(), revision);
    game::snake::view::SnakeMeshBuilder fresh(config.VerticesInNode(), config.TextureRation(), config.Diameter(),
                                              config.DiameterMultiplier(), snake);
    const auto built = fresh.BuildMesh(nodes);
    EXPECT_TRUE(std::ranges::equal(view->BodyMesh()->Positions(), built.vertices)) << "revision " << revision;
    EXPECT_TRUE(std::ranges::equal(view->BodyMesh()->UVs(0), built.uv)) << "revision " << revision;
  };
  std::vector<SnakeNode> nodes = Chain(6);
  expectAsFresh(nodes, 7);
  snake.GetTransform().SetLocalPosition({0, 1, 0});  // same chain, new placement
  expectAsFresh(nodes, 7);
  nodes[2].Position.x += 0.25f;
  expectAsFresh(nodes, 8);
  nodes[3].NodeScale = 1.5f;
  expectAsFresh(nodes, 0);  // no revision: compared node by node
  const auto builds = view->BodyMeshBuilds();
  expectAsFresh(nodes, 9);  // the same bits under a new revision
  expectAsFresh(nodes, 9);
  EXPECT_EQ(view->BodyMeshBuilds(), builds) << "nothing changed, nothing built";
  nodes[3].NodeScale = 1.0f;
  expectAsFresh(nodes, 10);
  expectAsFresh(Chain(9), 11);
}

TEST_F(ViewFixture, AnEmptyChainEmptiesTheMeshAndReportsTheMissingHeadNode) {
  view->UpdateView(Chain(3), Vec3::Up());
  EXPECT_THROW(view->UpdateView({}, Vec3::Up()), std::out_of_range);
  EXPECT_EQ(view->BodyMesh()->VertexCount(), 0);
}

TEST_F(ViewFixture, SliceLeavesAFrozenTailUnderTheSnakesParent) {
  const std::vector<SnakeNode> nodes = Chain(20);
  view->Slice(nodes, -1);
  view->Slice(nodes, 20);
  EXPECT_TRUE(SlicedParts().empty());

  snake.GetTransform().SetLocalPosition({0, 0, 2});
  view->Slice(nodes, 5);
  const auto parts = SlicedParts();
  ASSERT_EQ(parts.size(), 1u);
  engine::core::SceneObject& part = *parts.front();
  EXPECT_EQ(part.GetTransform().Position(), snake.GetTransform().Position());
  const auto mesh = part.GetComponent<engine::render::MeshHolder>()->GetMesh();
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->VertexCount(), 15 * 9);
  // Closed at the old tail (a fan over the last ring), open at the cut.
  const auto triangles = mesh->Triangles();
  const int lastRingTop = 14 * 9;
  EXPECT_EQ(triangles[triangles.size() - 3], lastRingTop);
  EXPECT_EQ(part.GetComponent<engine::render::MeshDrawer>()->GetMaterial(), material);
  EXPECT_NE(mesh, view->BodyMesh());
}

// The first cuts take the parts made ahead with the snake (so a cut allocates nothing); each
// ends up as a part made at the cut would: placed alike, bit for bit, under a turned and
// scaled level, last among the level's children, drawn like the snake, with the same mesh.
TEST_F(ViewFixture, CutsTakeThePartsMadeAheadAndLeaveWhatANewPartWouldBe) {
  const auto spares = [&] {
    std::vector<engine::core::SceneObject*> waiting;
    for (auto* child : level.Children())
      if (child->Name() == SnakeView::SparePartName) waiting.push_back(child);
    return waiting;
  };
  const std::vector<engine::core::SceneObject*> madeAhead = spares();
  ASSERT_EQ(madeAhead.size(), SnakeView::SparePartCount);
  for (const auto* spare : madeAhead) EXPECT_FALSE(spare->ActiveSelf());

  level.GetTransform().SetLocalRotation(common::Quat::Euler(10.0f, 30.0f, 0.0f));
  level.GetTransform().SetLocalScale({2.0f, 0.5f, 1.5f});
  snake.GetTransform().SetLocalPosition({0.25f, 1.0f, 2.0f});
  const std::vector<SnakeNode> nodes = Chain(12);
  for (std::size_t cut = 0; cut <= SnakeView::SparePartCount; ++cut) view->Slice(nodes, 5);
  const auto parts = SlicedParts();
  ASSERT_EQ(parts.size(), SnakeView::SparePartCount + 1);
  EXPECT_TRUE(spares().empty());
  for (std::size_t i = 0; i < SnakeView::SparePartCount; ++i) EXPECT_EQ(parts[i], madeAhead[i]);
  const engine::core::SceneObject& made = *parts.back();  // no spare was left for it
  const auto& madeMesh = *made.GetComponent<engine::render::MeshHolder>()->GetMesh();
  // A new object at the snake's position, moved under the level keeping its placement.
  engine::core::SceneObject& fresh = world.CreateObject("Fresh");
  fresh.GetTransform().SetPosition(snake.GetTransform().Position());
  fresh.SetParent(&level, true);
  for (engine::core::SceneObject* part : parts) {
    const engine::core::Transform& t = part->GetTransform();
    EXPECT_EQ(t.LocalPosition(), fresh.GetTransform().LocalPosition());
    EXPECT_EQ(t.LocalRotation(), fresh.GetTransform().LocalRotation());
    EXPECT_EQ(t.LocalScale(), fresh.GetTransform().LocalScale());
    EXPECT_TRUE(part->ActiveInHierarchy());
    EXPECT_EQ(part->GetComponent<engine::render::MeshDrawer>()->GetMaterial(), material);
    const auto& mesh = *part->GetComponent<engine::render::MeshHolder>()->GetMesh();
    EXPECT_EQ(mesh.Name(), "SlicedPart");
    EXPECT_EQ(mesh.VertexCount(), 7 * 9);
    EXPECT_TRUE(std::ranges::equal(mesh.Positions(), madeMesh.Positions()));
    EXPECT_TRUE(std::ranges::equal(mesh.UVs(0), madeMesh.UVs(0)));
    EXPECT_TRUE(std::ranges::equal(mesh.Triangles(), madeMesh.Triangles()));
  }
  const auto& children = level.Children();
  EXPECT_TRUE(std::equal(parts.begin(), parts.end(), children.end() - 1 - static_cast<std::ptrdiff_t>(parts.size())));
}

// Room made for more cuts than the snake's own spares: the cuts take the parts made ahead in
// the order they were made, and a tail longer than the spares' usual room comes out as the
// one built into a part made at the cut.
TEST_F(ViewFixture, ReservedCutsTakeThePartsMadeAheadInTurn) {
  constexpr std::size_t kCuts = SnakeView::SparePartCount + 2;
  view->ReserveCuts(kCuts, 100);
  std::vector<engine::core::SceneObject*> madeAhead;
  for (auto* child : level.Children())
    if (child->Name() == SnakeView::SparePartName) madeAhead.push_back(child);
  ASSERT_EQ(madeAhead.size(), kCuts);

  const std::vector<SnakeNode> nodes = Chain(100);
  for (std::size_t cut = 0; cut <= kCuts; ++cut) view->Slice(nodes, 10);
  const auto parts = SlicedParts();
  ASSERT_EQ(parts.size(), kCuts + 1);
  const auto& madeMesh = *parts.back()->GetComponent<engine::render::MeshHolder>()->GetMesh();
  EXPECT_EQ(madeMesh.VertexCount(), 90 * 9);
  for (std::size_t i = 0; i < kCuts; ++i) {
    EXPECT_EQ(parts[i], madeAhead[i]);
    const auto& mesh = *parts[i]->GetComponent<engine::render::MeshHolder>()->GetMesh();
    EXPECT_TRUE(std::ranges::equal(mesh.Positions(), madeMesh.Positions()));
    EXPECT_TRUE(std::ranges::equal(mesh.Triangles(), madeMesh.Triangles()));
  }
}

TEST_F(ViewFixture, HeadScaleNeverGoesBelowZero) {
  view->AddHeadScale({-2, -2, -2});
  Frames(40);
  EXPECT_EQ(head.GetTransform().LocalScale(), Vec3::Zero());
}

TEST_F(ViewFixture, TwoHeadScaleChangesInOneFrameBothTargetTheCurrentScalePlusTheirChange) {
  view->AddHeadScale({0.5f, 0.5f, 0.5f});
  view->AddHeadScale({0.5f, 0.5f, 0.5f});
  Frames(60);
  EXPECT_NEAR(head.GetTransform().LocalScale().x, 1.5f, 1e-4f);
}

TEST_F(ViewFixture, AChangeWhileTheSequencePlaysIsRefusedAndPlaysAloneFromTheCurrentScale) {
  engine::core::LogCapture capture;
  view->AddHeadScale({1, 1, 1});
  Frames(13);  // about half way to 2
  const float midway = head.GetTransform().LocalScale().x;
  EXPECT_GT(midway, 1.2f);
  EXPECT_LT(midway, 1.8f);
  view->AddHeadScale({1, 1, 1});
  EXPECT_EQ(capture.Warnings().size(), 1u);
  Frames(60);
  EXPECT_NEAR(head.GetTransform().LocalScale().x, midway + 1.0f, 0.05f);
}

TEST_F(ViewFixture, DisposeStopsTheHeadScaleTweens) {
  view->AddHeadScale({1, 1, 1});
  Frames(5);
  const float before = head.GetTransform().LocalScale().x;
  view->Dispose();
  Frames(30);
  EXPECT_FLOAT_EQ(head.GetTransform().LocalScale().x, before);
}

}  // namespace
