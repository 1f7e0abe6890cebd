/*
 * Builds the size notice as one text and wraps it word by word to the terminal's width.
 */
#include "host/terminal/size_notice.h"

#include <algorithm>
#include <sstream>

#include "platform/host.h"

namespace quorblix {

std::vector<std::string> SizeNoticeLines(int columns, int rows) {
  const std::string text = "quorblix needs a terminal of at least " + std::to_string(ScreenColumns) + "x" +
                           std::to_string(ScreenRows - 1) + "; this one is " + std::to_string(columns) + "x" +
                           std::to_string(rows) + ". Ctrl+C quits.";
  // At least 1: with a width of 0 the cutting loop below would erase nothing and never end.
  const std::size_t width = static_cast<std::size_t>(std::max(columns, 1));
  std::vector<std::string> lines;
  std::string line;
  std::istringstream words(text);
  std::string word;
  while (words >> word) {
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(line);
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
    // At width 3 "quorblix" gives the lines "quo" and "rbl", and "ix" stays in line for the next
    // word.
    while (line.size() > width) {
      lines.push_back(line.substr(0, width));
      line.erase(0, width);
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace quorblix
