#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/physics/CollisionSpace.h"

namespace {

using engine::physics::CollisionSpace;

struct EveryPair : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy*, btBroadphaseProxy*) const override { return true; }
};

// A space of unit boxes at the given x positions, with its pairs worked out.
class BoxRow {
 public:
  BoxRow() : _dispatcher(&_configuration), _space(_dispatcher, _configuration, _filter) {}

  void Add(float x) {
    auto& object = _objects.emplace_back(std::make_unique<btCollisionObject>());
    object->setCollisionShape(&_shape);
    object->getWorldTransform().setOrigin(btVector3(x, 0, 0));
    _space.Add(*object, 0);
    _space.UpdatePairs(_dispatcher);
  }

  btOverlappingPairCache& Cache() { return *_space.Broadphase().getOverlappingPairCache(); }
  CollisionSpace& Space() { return _space; }
  const btOverlapFilterCallback* Filter() const { return &_filter; }

  std::vector<std::pair<int, int>> PairIds() {
    std::vector<std::pair<int, int>> ids;
    const btBroadphasePairArray& pairs = Cache().getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) ids.emplace_back(pairs[i].m_pProxy0->m_uniqueId, pairs[i].m_pProxy1->m_uniqueId);
    return ids;
  }

 private:
  btDefaultCollisionConfiguration _configuration;
  btCollisionDispatcher _dispatcher;
  EveryPair _filter;
  CollisionSpace _space;
  btBoxShape _shape{btVector3(0.5f, 0.5f, 0.5f)};
  std::vector<std::unique_ptr<btCollisionObject>> _objects;
};

TEST(CollisionSpaceTest, ReservedPairRoomLeavesThePairsAndTakesLaterOnesWithoutGrowing) {
  BoxRow row;
  for (int i = 0; i < 6; ++i) row.Add(0.5f * static_cast<float>(i));  // each overlaps its neighbours
  const std::vector<std::pair<int, int>> before = row.PairIds();
  ASSERT_GT(before.size(), 4u);

  row.Space().ReservePairs(256);
  const int capacity = row.Cache().getOverlappingPairArray().capacity();
  EXPECT_GE(capacity, 256);
  EXPECT_EQ(row.PairIds(), before);
  EXPECT_EQ(row.Cache().getOverlapFilterCallback(), row.Filter());
  for (const auto& [a, b] : before) {
    btBroadphaseProxy first;
    btBroadphaseProxy second;
    first.m_uniqueId = a;
    second.m_uniqueId = b;
    EXPECT_NE(row.Cache().findPair(&first, &second), nullptr) << a << "-" << b;
  }

  // A dense cluster: pairs grow well past what Bullet's own doubling had room for.
  for (int i = 0; i < 14; ++i) row.Add(1.0f + 0.1f * static_cast<float>(i));
  EXPECT_GT(row.Cache().getNumOverlappingPairs(), static_cast<int>(2 * before.size()));
  EXPECT_LE(row.Cache().getNumOverlappingPairs(), 256);
  EXPECT_EQ(row.Cache().getOverlappingPairArray().capacity(), capacity);
}

// The room is the first doubling of the list's capacity that holds the count, as adding that
// many pairs would leave it (Bullet's hash is indexed by the capacity, a power of two), and
// pairs found and added after it are as without the room.
TEST(CollisionSpaceTest, ReservedPairRoomIsTheDoublingThatHoldsTheCount) {
  for (const int count : {3, 4, 5, 64, 65, 300, 1024, 1025}) {
    BoxRow row;
    for (int i = 0; i < 3; ++i) row.Add(0.5f * static_cast<float>(i));
    const int before = row.Cache().getOverlappingPairArray().capacity();
    int expected = before;
    while (expected < count) expected *= 2;
    row.Space().ReservePairs(static_cast<std::size_t>(count));
    EXPECT_EQ(row.Cache().getOverlappingPairArray().capacity(), expected) << count;
    EXPECT_EQ(row.Cache().getNumOverlappingPairs(), 3) << count;  // all three touch
    row.Add(0.25f);  // touches the three
    EXPECT_EQ(row.PairIds().size(), 6u) << count;
    for (const auto& [a, b] : row.PairIds()) {
      btBroadphaseProxy first;
      btBroadphaseProxy second;
      first.m_uniqueId = a;
      second.m_uniqueId = b;
      EXPECT_NE(row.Cache().findPair(&first, &second), nullptr) << count << ": " << a << "-" << b;
    }
  }
}

}  // namespace
