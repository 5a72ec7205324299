#pragma once

namespace engine::assets {

class TypeRegistry;

// The shared enums of common/ (SnakeType, TriggerType) by name. Each engine and game library
// has its own Register...Types function; the application calls them all at start-up.
void RegisterEngineTypes(TypeRegistry& registry);

}  // namespace engine::assets
