/*
 * Holds non-empty text once behind a shared pointer, so copies share one string and empty text
 * allocates nothing.
 */
#include "engine/assets/SharedText.h"

#include <utility>

namespace engine::assets {

SharedText::SharedText(std::string text) {
  if (!text.empty()) _text = std::make_shared<const std::string>(std::move(text));
}

const std::string& SharedText::Text() const {
  static const std::string kEmpty;
  return _text != nullptr ? *_text : kEmpty;
}

}  // namespace engine::assets
