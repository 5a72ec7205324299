#pragma once

#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/assets/FieldList.h"
#include "engine/assets/Template.h"

namespace game::infrastructure {

// The screens configuration asset ("Configs/ScreensConfig"): the templates of the result
// screens, each with a screen component on its root object.
class ScreensConfig {
 public:
  using ScreenTemplate = std::shared_ptr<const engine::assets::Template>;

  static void DescribeFields(engine::assets::FieldList<ScreensConfig>& fields);

  const std::vector<ScreenTemplate>& Screens() const { return _screens; }

  // The first template, in list order, whose root holds a TScreenType (or a class deriving
  // from it); empty entries are skipped. std::invalid_argument when there is none.
  template <class TScreenType>
  const ScreenTemplate& GetScreenByType() const {
    for (const ScreenTemplate& screen : _screens)
      if (screen && screen->template HasComponent<TScreenType>()) return screen;
    throw std::invalid_argument("There is no screen with TScreenType");
  }

 private:
  std::vector<ScreenTemplate> _screens;
};

}  // namespace game::infrastructure
