#pragma once

#include <string>

#include "common/Delegate.h"
#include "common/Event.h"
#include "engine/assets/FieldList.h"
#include "engine/core/Component.h"
#include "engine/ui/AnchoredRect.h"

namespace engine::ui {

// A clickable user-interface button. Screens add their handlers as click listeners; a click
// comes from the renderer (a pointer released over the button) or from scripted input, or
// from code through Click().
class Button : public core::Component {
 public:
  using ClickListener = common::Delegate<void()>;

  // Template fields: "rect" (an AnchoredRect), "label", "interactable".
  static void DescribeFields(assets::FieldList<Button>& fields);

  // Placement and label, set by templates; the renderer draws and hit-tests from them.
  AnchoredRect rect;
  std::string label;
  // A non-interactable button is drawn but ignores clicks.
  bool interactable = true;

  void AddClickListener(ClickListener listener) { _clicked.Subscribe(std::move(listener)); }
  template <auto Method, class Object>
  void AddClickListener(Object* object) {
    _clicked.Subscribe<Method>(object);
  }
  // Removes one matching listener; false when none was added.
  bool RemoveClickListener(const ClickListener& listener) { return _clicked.Unsubscribe(listener); }
  template <auto Method, class Object>
  bool RemoveClickListener(Object* object) {
    return _clicked.Unsubscribe<Method>(object);
  }
  std::size_t ClickListenerCount() const { return _clicked.SubscriberCount(); }
  // Room for `count` listeners, for a button made ahead of the moment they are added.
  void ReserveClickListeners(std::size_t count) { _clicked.Reserve(count); }

  // True when the button takes clicks now: switched on (enabled, object active) and interactable.
  bool AcceptsClicks() const { return IsSwitchedOn() && interactable; }

  // Calls the listeners in the order they were added, when the button accepts clicks; returns
  // whether it did. A listener that throws is reported in the log; those after it miss this
  // click, and the caller (scripted input, the renderer) goes on.
  bool Click();

 private:
  common::Event<> _clicked;
};

}  // namespace engine::ui
