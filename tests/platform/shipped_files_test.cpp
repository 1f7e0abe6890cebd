// Where the files that ship with the program are looked for: the current
// directory, beside the program, and the installed data directories.
#include "platform/shipped_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "file_bytes.h"

namespace quorblix {

namespace {

TEST(ShippedFiles, SearchedInTheCurrentDirectoryBesideTheProgramAndInstalled) {
  ResetShippedFileDirectories();
  const std::vector<std::string> directories = ShippedFileDirectories();
  ASSERT_GE(directories.size(), 4u);
  EXPECT_EQ(directories[0], "");
  const std::filesystem::path program = directories[1];
  EXPECT_TRUE(std::filesystem::is_regular_file(program / "quorblix_tests")) << program;
  EXPECT_EQ(directories[2], (program.parent_path() / "share" / "quorblix").string());
  EXPECT_EQ(directories.back(), InstalledDataDirectory());
  EXPECT_TRUE(directories.back().ends_with("/share/quorblix")) << directories.back();
  EXPECT_EQ(FindShippedFile("no such file", {"", "/nowhere"}), "no such file");
}

// An installed tree, wherever it stands: the program in <tree>/bin finds
// the instructions beside it or in <tree>/share/quorblix, and a player's
// own copy in the current directory before either.
TEST(ShippedFiles, FoundFromWhereTheProgramIsInstalled) {
  const std::string tree = std::filesystem::absolute("moved/tree").string();
  struct Case {
    bool here, beside, shared;
    std::string found;
  } cases[] = {
      {false, false, true, tree + "/share/quorblix/quorblix.doc"},
      {false, true, true, tree + "/bin/quorblix.doc"},
      {true, true, true, "quorblix.doc"},
      {false, false, false, "quorblix.doc"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all("moved");
    std::filesystem::remove("quorblix.doc");
    std::filesystem::create_directories(tree + "/bin");
    std::filesystem::create_directories(tree + "/share/quorblix");
    if (c.here) WriteFileBytes("quorblix.doc", "here");
    if (c.beside) WriteFileBytes(tree + "/bin/quorblix.doc", "beside");
    if (c.shared) WriteFileBytes(tree + "/share/quorblix/quorblix.doc", "shared");
    // Without the configured directory, which may hold a copy installed on this machine.
    std::vector<std::string> directories = ShippedFileDirectoriesFrom(tree + "/bin");
    ASSERT_EQ(directories.back(), InstalledDataDirectory());
    directories.pop_back();
    EXPECT_EQ(FindShippedFile("quorblix.doc", directories), c.found) << c.here << c.beside << c.shared;
  }
}

}  // namespace

}  // namespace quorblix
