#pragma once

namespace common {

// The cause of a snake body's death.
enum class TriggerType : int {
  Width = 0,   // the width multiplier fell to its minimum
  Length = 1,  // too few nodes left
};

}  // namespace common
