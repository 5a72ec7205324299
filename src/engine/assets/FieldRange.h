#pragma once

#include <limits>
#include <string>

namespace engine::assets {

// The numbers a designer's field may hold, at two levels: outside the allowed range the game
// cannot run the value (an error when the file loads, naming value and range); outside the
// usual range it runs but is almost certainly a mistake (a warning of the content checker,
// the game accepts it). A range applies to every number of the value: each axis of a vector,
// each angle of a rotation, each element of a list.
//
//   FieldRange::Above(0).Usually(0.5, 50)     // a speed: 0 or less is an error, 80 a warning
//   FieldRange::AtLeast(0).Usually(0, 10)     // a duration in seconds
//   FieldRange::Any().Usually(-360, 360)      // an angle in degrees
class FieldRange {
 public:
  static FieldRange Any() { return FieldRange(); }
  static FieldRange AtLeast(double minimum) { return FieldRange().From(minimum, false); }
  static FieldRange Above(double minimum) { return FieldRange().From(minimum, true); }
  static FieldRange Between(double minimum, double maximum) { return AtLeast(minimum).AtMost(maximum); }

  FieldRange& AtMost(double maximum) { return To(maximum, false); }
  FieldRange& Below(double maximum) { return To(maximum, true); }
  // The usual range, inside the allowed one.
  FieldRange& Usually(double minimum, double maximum);
  // Usually above `minimum` (0 itself warns), with no usual top.
  FieldRange& UsuallyAbove(double minimum);

  bool Allows(double value) const { return Inside(value, _allowed); }
  bool IsUsual(double value) const { return Inside(value, _usual); }
  // "above 0", "0 to 10", "0 or more", "any number".
  std::string AllowedText() const { return Describe(_allowed); }
  std::string UsualText() const { return Describe(_usual); }
  bool HasUsualRange() const;

 private:
  struct Bound {
    double value;
    bool open;
  };
  struct Interval {
    Bound low{-std::numeric_limits<double>::infinity(), false};
    Bound high{std::numeric_limits<double>::infinity(), false};
  };

  FieldRange& From(double minimum, bool open);
  FieldRange& To(double maximum, bool open);
  static bool Inside(double value, const Interval& interval);
  static std::string Describe(const Interval& interval);

  Interval _allowed;
  Interval _usual;
};

// "3.5", "-360", "1e+09": a bound or value as messages show it.
std::string FormatNumber(double value);

}  // namespace engine::assets
