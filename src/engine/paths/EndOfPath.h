#pragma once

namespace engine::paths {

// What a distance beyond either end of a path means.
enum class EndOfPath {
  Loop,     // wraps around: the point past the end continues from the start
  Reverse,  // bounces back and forth between the ends
  Stop,     // stays at the end
};

}  // namespace engine::paths
