#include "app/desktop/DesktopOptions.h"

namespace app::desktop {

std::optional<float> DesktopOptions::EffectiveFixedStep() const {
  if (fixedStep) return fixedStep;
  // A capture must show the same frame on every machine, whatever its speed.
  if (IsScreenshotRun()) return 1.0f / 60.0f;
  return std::nullopt;
}

}  // namespace app::desktop
