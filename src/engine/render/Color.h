#pragma once

namespace engine::render {

// A linear RGBA colour, each channel 0..1.
struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;

  static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
  static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

  constexpr bool operator==(const Color&) const = default;
};

}  // namespace engine::render
