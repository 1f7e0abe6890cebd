/*
 * Checks how the notice for a too small terminal is broken into lines, from one wide enough for
 * the whole text down to one narrower than its words.
 */
#include "host/terminal/size_notice.h"

#include <gtest/gtest.h>

#include <string>

namespace quorblix {

namespace {

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : " ") + line;
  return text;
}

TEST(SizeNotice, OneLineWhereItFits) {
  // 100 columns hold the 78 characters; only the rows, 23, fall short of 24.
  EXPECT_EQ(SizeNoticeLines(100, 23),
            std::vector<std::string>{"quorblix needs a terminal of at least 80x24; this one is 100x23. Ctrl+C quits."});
}

TEST(SizeNotice, WrapsAtSpacesAndSaysItAll) {
  // Even 12 columns exceed the longest word, 8 characters, so breaks fall only at spaces and
  // Joined restores the text.
  for (int columns : {40, 20, 12}) {
    SCOPED_TRACE(columns);
    const auto lines = SizeNoticeLines(columns, 10);
    EXPECT_GT(lines.size(), 1u);
    for (const std::string& line : lines) {
      EXPECT_LE(line.size(), static_cast<std::size_t>(columns)) << line;
      EXPECT_FALSE(line.starts_with(' ') || line.ends_with(' ')) << line;
    }
    EXPECT_EQ(Joined(lines), "quorblix needs a terminal of at least 80x24; this one is " + std::to_string(columns) +
                                 "x10. Ctrl+C quits.");
  }
}

// A word that ends exactly at the last column stays on its line.
TEST(SizeNotice, AWordThatExactlyFillsTheLineStaysOnIt) {
  // 8 + 1 + 5 = 14, the full width.
  EXPECT_EQ(SizeNoticeLines(14, 10)[0], "quorblix needs");
  const auto eight = SizeNoticeLines(8, 10);
  ASSERT_GE(eight.size(), 2u);
  EXPECT_EQ(eight[0], "quorblix");
  EXPECT_EQ(eight[1], "needs a");
}

TEST(SizeNotice, CutsAWordLongerThanTheLine) {
  const auto lines = SizeNoticeLines(4, 3);
  for (const std::string& line : lines) EXPECT_LE(line.size(), 4u) << line;
  std::string all;
  // Joined without spaces, since a cut word continues on the next line. Both words need 14
  // characters, more than 3 rows of 4, so the height doesn't limit the lines.
  for (const std::string& line : lines) all += line;
  EXPECT_NE(all.find("quorblix"), std::string::npos);
  EXPECT_NE(all.find("80x24;"), std::string::npos);
}

}  // namespace

}  // namespace quorblix
