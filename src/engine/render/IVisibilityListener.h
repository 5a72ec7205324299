#pragma once

namespace engine::render {

class VisibilitySystem;

// Implemented by components that want to know when the mesh drawn on their object comes
// into or goes out of view. The notices arrive in the Visibility stage of the frame, after
// the cameras have moved, and only to listeners that are switched on.
class IVisibilityListener {
 public:
  virtual ~IVisibilityListener() = default;

 protected:
  // The object's drawn mesh became visible to at least one camera.
  virtual void OnShown() = 0;
  // The object's drawn mesh is seen by no camera any more (or its drawer switched off).
  virtual void OnHidden() = 0;

 private:
  friend class VisibilitySystem;
};

}  // namespace engine::render
