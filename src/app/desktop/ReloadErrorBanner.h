#pragma once

#include <string>
#include <vector>

struct ImDrawList;
struct ImFont;

namespace app::desktop {

// A red banner over the top of the window listing why edited content was not reloaded
// ("file: /json/pointer: problem"), until a reload succeeds.
class ReloadErrorBanner {
 public:
  static constexpr int kMostLines = 6;

  static void Draw(const std::vector<std::string>& problems, ImDrawList& drawList, ImFont* font, float width,
                   float height);
};

}  // namespace app::desktop
