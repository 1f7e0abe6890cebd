/*
 * Checks reading whole files up to a limit, finding the user's configuration directory, making
 * directories and making paths absolute. The reading cases build their own file, pipe or directory
 * under a relative name just before the read, then compare success, size and reason; one more test
 * reads a pipe while a thread keeps writing to it. The configuration cases change the process's
 * environment, and the directory test works under the current directory, so all of it counts on a
 * writable current directory without leftovers of an earlier run.
 */
#include "platform/file_system.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace quorblix {

namespace {

namespace fs = std::filesystem;

// A sparse file of the given size: no disk used, every byte 0.
void MakeSparse(const std::string& path, off_t size) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // ASSERT_* returns from the function it stands in, which must return void. A failure here ends
  // this helper, not the test that called it.
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, size), 0);
  close(fd);
}

// One thing to read and what must come of it. The path comes from a function because the table is
// built when the tests are registered: the files are to be made only when their own case runs.
struct ReadCase {
  const char* name;
  std::function<std::string()> make;  // the path to read
  std::optional<std::size_t> size;    // the bytes read; none when refused
  const char* reason;
};
// GoogleTest finds this by the argument's type and prints a failing case by its name instead of
// dumping its bytes.
void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

class WholeFileRead : public ::testing::TestWithParam<ReadCase> {};

// Nothing is read past the limit, whatever stands at the path, and nothing
// makes the read hang or grow without end.
TEST_P(WholeFileRead, StopsAtTheLimitAndAtWhatIsNotAFile) {
  const std::string path = GetParam().make();
  const Result<std::string> bytes = ReadFile(path);
  EXPECT_EQ(static_cast<bool>(bytes), GetParam().size.has_value()) << bytes.reason();
  EXPECT_EQ(bytes ? bytes->size() : 0, GetParam().size.value_or(0));
  // The reason is compared on success as well, where it must be empty.
  EXPECT_EQ(bytes.reason(), bytes ? "" : GetParam().reason);
}

// Signed, as ftruncate takes its size. The cases at Limit and Limit + 1 pin the boundary from both
// sides: the limit itself is still read, one byte more is refused.
constexpr off_t Limit = static_cast<off_t>(MaxWholeFileBytes);

INSTANTIATE_TEST_SUITE_P(
    Sources, WholeFileRead,
    ::testing::Values(ReadCase{"AFile",
                               [] {
                                 std::ofstream("file", std::ios::binary) << "bytes";
                                 return "file";
                               },
                               5, ""},
                      ReadCase{"AFileOfExactlyTheLimit",
                               [] {
                                 MakeSparse("limit", Limit);
                                 return "limit";
                               },
                               MaxWholeFileBytes, ""},
                      ReadCase{"ASparseFileOneBytePastTheLimit",
                               [] {
                                 MakeSparse("over", Limit + 1);
                                 return "over";
                               },
                               std::nullopt, "larger than 16 MB"},
                      ReadCase{"ASparseFileOf64Gigabytes",
                               [] {
                                 // The shift is done in off_t, since 1 << 36 would overflow an
                                 // int. Only the size is large: the file is a hole, so it takes no
                                 // such space on disk.
                                 MakeSparse("huge", off_t{1} << 36);
                                 return "huge";
                               },
                               std::nullopt, "larger than 16 MB"},
                      // Says it is empty and never ends: the limit holds while reading.
                      ReadCase{"AFileWithoutEnd", [] { return "/proc/self/pagemap"; }, std::nullopt,
                               "larger than 16 MB"},
                      ReadCase{"AnEndlessDevice", [] { return "/dev/zero"; }, std::nullopt, "not a regular file"},
                      ReadCase{"APipe",
                               [] {
                                 // EXPECT and not ASSERT, as this lambda returns a value. mkfifo
                                 // fails when the name is already there, so a leftover pipe would
                                 // fail the case.
                                 EXPECT_EQ(mkfifo("pipe", 0600), 0);
                                 return "pipe";
                               },
                               std::nullopt, "not a regular file"},
                      ReadCase{"ADirectory",
                               [] {
                                 fs::create_directory("folder");
                                 return "folder";
                               },
                               std::nullopt, "Is a directory"},
                      ReadCase{"Nothing", [] { return "missing"; }, std::nullopt, "No such file or directory"}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

// A pipe with a writer that never stops is refused at once, not read.
TEST(WholeFileRead, APipeWithAnEndlessWriterIsNotRead) {
  ASSERT_EQ(mkfifo("endless", 0600), 0);
  // Held open for the writer, which stops before it is closed.
  const int held = open("endless", O_RDONLY | O_NONBLOCK);
  // Opening the reading end without blocking succeeds even with no writer yet. The order matters:
  // the writer's own non-blocking open fails with ENXIO while nobody has the pipe open for
  // reading.
  ASSERT_GE(held, 0);
  std::atomic<bool> stop = false;
  std::atomic<long> written = 0;
  std::thread writer([&] {
    const int fd = open("endless", O_WRONLY | O_NONBLOCK);
    const std::string block(4096, 'x');
    while (!stop) {
      if (const ssize_t n = write(fd, block.data(), block.size()); n > 0) {
        written += n;
      } else {
        // A full pipe makes the non-blocking write return -1 instead of waiting, so the loop comes
        // round to look at stop again and cannot hang the join below.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    }
    close(fd);
  });
  while (written == 0) std::this_thread::yield();
  // At least one block has gone into the pipe by now, so a reader that did open and read it would
  // find bytes, and would meet no end while the writer lives.
  const Result<std::string> bytes = ReadFile("endless");
  EXPECT_FALSE(bytes);
  EXPECT_EQ(bytes.reason(), "not a regular file");
  // Stop, join, then close: were the last reading end closed while the writer still ran, its next
  // write would raise SIGPIPE and end the whole test process.
  stop = true;
  writer.join();
  close(held);
}

// One environment and the directory that must follow from it. An empty directory means that
// neither variable gave a usable path.
struct ConfigCase {
  const char* name;
  const char* xdg;   // nullptr: unset
  const char* home;  // nullptr: unset
  const char* directory;
};
void PrintTo(const ConfigCase& c, std::ostream* out) { *out << c.name; }

class UserConfig : public ::testing::TestWithParam<ConfigCase> {};

TEST_P(UserConfig, FollowsTheBaseDirectoryRules) {
  // setenv needs a real string, so unset has to be its own case; the last argument 1 replaces a
  // value already there.
  const auto set = [](const char* name, const char* value) {
    if (value == nullptr) {
      unsetenv(name);
    } else {
      setenv(name, value, 1);
    }
  };
  set("XDG_CONFIG_HOME", GetParam().xdg);
  set("HOME", GetParam().home);
  EXPECT_EQ(UserConfigDirectory(), GetParam().directory);
}

// An XDG path counts only when it is absolute; empty or relative, it gives way to HOME with
// "/.config" added. HOME must be absolute too, and its trailing slash is not doubled: "/home/p/"
// gives "/home/p/.config".
INSTANTIATE_TEST_SUITE_P(Environments, UserConfig,
                         ::testing::Values(ConfigCase{"XdgWins", "/x/config", "/home/p", "/x/config"},
                                           ConfigCase{"HomeWithoutXdg", nullptr, "/home/p", "/home/p/.config"},
                                           ConfigCase{"HomeWithATrailingSlash", nullptr, "/home/p/", "/home/p/.config"},
                                           ConfigCase{"EmptyXdgIsUnset", "", "/home/p", "/home/p/.config"},
                                           ConfigCase{"RelativeXdgIsIgnored", "config", "/home/p", "/home/p/.config"},
                                           ConfigCase{"NeitherSet", nullptr, nullptr, ""},
                                           ConfigCase{"RelativeHomeIsIgnored", nullptr, "home", ""},
                                           ConfigCase{"EmptyHome", nullptr, "", ""}),
                         [](const ::testing::TestParamInfo<ConfigCase>& info) { return info.param.name; });

TEST(MakeDirectories, MakesTheMissingOnesForTheOwnerAlone) {
  const std::string top = fs::absolute("a").string();
  ASSERT_TRUE(MakeDirectories(top + "/b/c"));
  EXPECT_TRUE(fs::is_directory(top + "/b/c"));
  // Compared for equality, so the mode must be exactly 0700: any right for the group or others
  // fails, on a directory made along the way too.
  EXPECT_EQ(fs::status(top + "/b").permissions(), fs::perms::owner_all);
  // Directories that are already there count as success, so a caller may ask again.
  EXPECT_TRUE(MakeDirectories(top + "/b/c"));
  std::ofstream(top + "/file") << "x";
  // A file in the way gives the same reason whether it is the last part of the path or one in the
  // middle.
  const Result<void> onAFile = MakeDirectories(top + "/file");
  EXPECT_FALSE(onAFile);
  EXPECT_EQ(onAFile.reason(), "Not a directory");
  const Result<void> underAFile = MakeDirectories(top + "/file/d");
  EXPECT_FALSE(underAFile);
  EXPECT_EQ(underAFile.reason(), "Not a directory");
}

TEST(AbsolutePath, TakesRelativePathsFromTheCurrentDirectory) {
  EXPECT_EQ(AbsolutePath("/x/y"), "/x/y");
  EXPECT_EQ(AbsolutePath("quorblix.cnf"), (fs::current_path() / "quorblix.cnf").string());
}

}  // namespace

}  // namespace quorblix
