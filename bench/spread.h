// Repeated measurements summed up as their least, median and greatest value.
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace quorblix::bench {

struct Spread {
  double min = 0;
  double median = 0;
  double max = 0;
};

inline Spread SpreadOf(std::vector<double> values) {
  if (values.empty()) return {};
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  const double median = n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  return {values.front(), median, values.back()};
}

// "min / median / max" with the given printf format for each number.
inline std::string Show(const Spread& spread, const char* format = "%.2f") {
  std::string text;
  char number[64];
  for (const double value : {spread.min, spread.median, spread.max}) {
    std::snprintf(number, sizeof number, format, value);
    if (!text.empty()) text += " / ";
    text += number;
  }
  return text;
}

}  // namespace quorblix::bench
