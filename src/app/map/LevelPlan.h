#pragma once

#include <string>
#include <vector>

#include "common/Vec2.h"

namespace app::map {

// What a level map shows of one thing of the level, seen from above: x across, z along.
struct PlanItem {
  enum class Kind {
    Road,             // walkable ground: roads, decks, ramps
    Food,
    GoodGate,         // a gate that makes the snake longer, wider or its head bigger
    BadGate,          // one that takes length or width away, or shrinks the head
    Obstacle,         // cuts whatever touches it
    ObstacleSweep,    // where a moving or turning obstacle passes over a few seconds
    RotationElement,  // the snake rides around it
    FallingElement,   // a rotation element that tips over while ridden
    Enemy,            // an enemy snake that can be swallowed
    BigEnemy,         // one too big to finish
    Finish,
    DeathVolume,
    CameraSwitch,
    Player,           // the player's snake where the level starts it
  };

  Kind kind = Kind::Road;
  std::string name;                 // the object's path, for designers reading the map beside the file
  // A convex footprint in world x and z (Vec2's x is the world x, its y the world z); for
  // snakes the chain of body nodes from the head to the tail instead.
  std::vector<common::Vec2> outline;
  float top = 0.0f;                 // the highest world y of the footprint (roads: their surface)
  std::vector<std::string> label;   // lines written on it: a gate's effects, a camera's number
};

// The head's way through a played run, and what happened on it.
struct PlanTrack {
  struct Point {
    common::Vec2 position;  // world x and z
    float time = 0.0f;      // seconds since the level started
  };
  struct Mark {
    common::Vec2 position;
    std::string what;  // "+2", "-3", "won", "lost"
  };
  std::vector<Point> points;
  std::vector<Mark> marks;
};

// A top-down description of one level, made headless from the level as the game builds it.
struct LevelPlan {
  int levelIndex = 0;
  std::string levelName;
  std::vector<PlanItem> items;
  std::vector<std::vector<common::Vec2>> enemyPaths;  // each enemy's path, world x and z
  PlanTrack track;                                     // empty unless a run was asked for

  // The smallest box around every item that is not a death volume (those reach far beyond the
  // road to catch falls), as min and max of x and z.
  bool Extent(common::Vec2& outMin, common::Vec2& outMax) const;
};

}  // namespace app::map
