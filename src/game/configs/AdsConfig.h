#pragma once

#include "engine/assets/FieldList.h"

namespace game::configs {

// Advertising timings authored in the game configuration. The game logic does not read
// them; they travel with the asset for the advertising layer.
class AdsConfig {
 public:
  // The fields as data files name them.
  static void DescribeFields(engine::assets::FieldList<AdsConfig>& fields);

  AdsConfig() = default;
  AdsConfig(int noThanksDelay, int delayBetweenInterstitials);

  int NoThanksDelay() const { return _noThanksDelay; }
  int DelayBetweenInterstitials() const { return _delayBetweenInterstitials; }

 private:
  int _noThanksDelay = 0;
  int _delayBetweenInterstitials = 0;
};

}  // namespace game::configs
