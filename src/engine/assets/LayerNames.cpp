/*
 * Keeps one string per layer index in a fixed table and searches it in both directions. The
 * constructor fills the built-in slots through Set, and an empty string marks a slot as unnamed,
 * which the lookups and AllNames rely on.
 */
#include "engine/assets/LayerNames.h"

#include <stdexcept>

#include "common/LayerType.h"

namespace engine::assets {

namespace {
// NameOf returns a reference, so its empty answer needs a string that outlives the call.
const std::string kNoName;
}

LayerNames::LayerNames() {
  using common::LayerType;
  Set(static_cast<int>(LayerType::Default), "Default");
  Set(static_cast<int>(LayerType::Snake), "Snake");
  Set(static_cast<int>(LayerType::InteractiveItems), "InteractiveItems");
  Set(static_cast<int>(LayerType::Obstacles), "Obstacles");
  Set(static_cast<int>(LayerType::SnakePart), "SnakePart");
  Set(static_cast<int>(LayerType::Ground), "Ground");
  Set(static_cast<int>(LayerType::Food), "Food");
}

int LayerNames::IndexOf(std::string_view name) const {
  // Without this check an empty name would match the first unnamed slot.
  if (name.empty()) return -1;
  // Set accepts a name that another slot already has; the lowest index then wins here.
  for (int i = 0; i < kLayerCount; ++i)
    if (_names[i] == name) return i;
  return -1;
}

const std::string& LayerNames::NameOf(int index) const {
  return index >= 0 && index < kLayerCount ? _names[index] : kNoName;
}

void LayerNames::Set(int index, std::string name) {
  if (index < 0 || index >= kLayerCount) throw std::out_of_range("A layer index is between 0 and 31");
  _names[index] = std::move(name);
}

std::vector<std::string> LayerNames::AllNames() const {
  std::vector<std::string> names;
  for (const auto& name : _names)
    if (!name.empty()) names.push_back(name);
  return names;
}

void LayerNames::ClearAll() {
  for (auto& name : _names) name.clear();
}

}  // namespace engine::assets
