/*
 * Keeps two intervals, allowed and usual, and answers whether a number lies in each and how to
 * word it. Setting an allowed bound also resets the usual bound on that side, so the usual range
 * must be narrowed last: Above(0).Usually(0.5, 50).AtMost(100) ends with a usual top of 100.
 */
#include "engine/assets/FieldRange.h"

#include <cmath>
#include <cstdio>

namespace engine::assets {

std::string FormatNumber(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

FieldRange& FieldRange::From(double minimum, bool open) {
  _allowed.low = {minimum, open};
  _usual.low = _allowed.low;
  return *this;
}

FieldRange& FieldRange::To(double maximum, bool open) {
  _allowed.high = {maximum, open};
  _usual.high = _allowed.high;
  return *this;
}

FieldRange& FieldRange::Usually(double minimum, double maximum) {
  _usual.low = {minimum, false};
  _usual.high = {maximum, false};
  return *this;
}

// Leaves the usual top as it stands, which is the allowed top unless Usually changed it.
FieldRange& FieldRange::UsuallyAbove(double minimum) {
  _usual.low = {minimum, true};
  return *this;
}

bool FieldRange::HasUsualRange() const {
  return _usual.low.value != _allowed.low.value || _usual.low.open != _allowed.low.open ||
         _usual.high.value != _allowed.high.value || _usual.high.open != _allowed.high.open;
}

bool FieldRange::Inside(double value, const Interval& interval) {
  // NaN is outside even Any(), while an infinity passes there because the unbounded ends are
  // closed.
  if (std::isnan(value)) return false;
  const bool aboveLow = interval.low.open ? value > interval.low.value : value >= interval.low.value;
  const bool belowHigh = interval.high.open ? value < interval.high.value : value <= interval.high.value;
  return aboveLow && belowHigh;
}

std::string FieldRange::Describe(const Interval& interval) {
  const bool hasLow = std::isfinite(interval.low.value);
  const bool hasHigh = std::isfinite(interval.high.value);
  const std::string low = FormatNumber(interval.low.value);
  const std::string high = FormatNumber(interval.high.value);
  if (!hasLow && !hasHigh) return "any number";
  if (!hasHigh) return interval.low.open ? "above " + low : low + " or more";
  if (!hasLow) return interval.high.open ? "below " + high : high + " or less";
  if (!interval.low.open && !interval.high.open) return low + " to " + high;
  // Two-sided with an open end: Above(0).AtMost(10) gives "above 0 and at most 10".
  return (interval.low.open ? "above " + low : low + " or more") + " and " +
         (interval.high.open ? "below " + high : "at most " + high);
}

}  // namespace engine::assets
