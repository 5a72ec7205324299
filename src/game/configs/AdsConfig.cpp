/*
 * Names the two timings for data files and lets code build the same config directly, storing the
 * numbers exactly as they are given.
 */
#include "game/configs/AdsConfig.h"

#include "engine/assets/Reflection.h"

namespace game::configs {

void AdsConfig::DescribeFields(engine::assets::FieldList<AdsConfig>& fields) {
  fields.Field("_noThanksDelay", &AdsConfig::_noThanksDelay)
      .Field("_delayBetweenInterstitials", &AdsConfig::_delayBetweenInterstitials);
}

AdsConfig::AdsConfig(int noThanksDelay, int delayBetweenInterstitials)
    : _noThanksDelay(noThanksDelay), _delayBetweenInterstitials(delayBetweenInterstitials) {}

}  // namespace game::configs
