#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine::assets {

// An unchanging piece of text that copies share: a template placed many times hands each
// copy of its components the same file name and JSON pointer instead of a string each.
class SharedText {
 public:
  SharedText() = default;
  SharedText(std::string text);  // NOLINT: implicit, like the string it stands for

  const std::string& Text() const;
  operator std::string_view() const { return Text(); }  // NOLINT: read wherever a view is
  bool empty() const { return _text == nullptr || _text->empty(); }

 private:
  std::shared_ptr<const std::string> _text;
};

}  // namespace engine::assets
