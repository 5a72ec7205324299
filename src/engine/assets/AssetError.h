#pragma once

#include <string>

namespace engine::assets {

// One problem found in a data file: which file, where in it (a JSON pointer such as
// "/children/0/components/1/fields/speed", empty for the whole file) and what is wrong.
struct AssetError {
  std::string file;
  std::string jsonPath;
  std::string problem;

  // "Templates/Food.json: /components/0/fields/speed: expected a number, found a string";
  // just the problem when it concerns no file of its own (a missing asset, a refused path).
  // Always valid UTF-8 of a printable length: bytes a file got wrong are escaped (\xFF).
  std::string Message() const;
};

}  // namespace engine::assets
