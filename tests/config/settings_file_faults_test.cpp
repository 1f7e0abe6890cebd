// The settings file on the real file system when things go wrong: a file
// size limit, a place the program may not write, symbolic links, and a
// writer killed at random moments.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "config/settings_file.h"
#include "names/letter_sets.h"
#include "screen/text_file.h"

namespace {

namespace fs = std::filesystem;

std::string Content(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void Put(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::vector<std::string> Names(const fs::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

const std::vector<std::string> OnlyTheFile{SettingsFileName};

// Two settings that differ in every line and in length.
void StoreOld() { LoadDefaultSelection(); }
void StoreNew() {
  LoadDefaultSelection();
  patternIndex = 9;
  customPattern = std::string(CustomPatternMax, '\x02');
  currentPattern = customPattern;
  consonants.inUse.fill(0);
  vowels.inUse.fill(-1);
}
std::string OldBytes() {
  StoreOld();
  return SettingsFileBytes();
}
std::string NewBytes() {
  StoreNew();
  return SettingsFileBytes();
}

// Runs body in a child process; its wait status.
int InChild(const std::function<int()>& body) {
  const pid_t child = fork();
  if (child == 0) _exit(body());
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

pid_t DeadProcessId() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

// A directory of its own under the temporary directory, removed at the end.
class FreshDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "quorblix-faults-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::permissions(directory_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(directory_, ignored);
  }
  fs::path directory_;
};

struct LimitCase {
  const char* name;
  long limit;  // bytes, added to the new file's size when relative
  bool relative;
  bool replaced;
};
void PrintTo(const LimitCase& c, std::ostream* out) { *out << c.name; }

class SettingsUnderFileSizeLimit : public FreshDirectory, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(SettingsUnderFileSizeLimit, FailsWholeAndTheRunGoesOn) {
  const std::string oldBytes = OldBytes();
  const std::string newBytes = NewBytes();
  const fs::path file = directory_ / SettingsFileName;
  Put(file, oldBytes);
  const long limit = GetParam().limit + (GetParam().relative ? static_cast<long>(newBytes.size()) : 0);
  const int status = InChild([&] {
    signal(SIGXFSZ, SIG_DFL);
    const rlimit fileSize{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
    if (setrlimit(RLIMIT_FSIZE, &fileSize) != 0 || chdir(directory_.c_str()) != 0) return 1;
    StoreNew();
    WriteSettings();
    return 42;
  });
  ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 42);
  EXPECT_EQ(Content(file), GetParam().replaced ? newBytes : oldBytes);
  EXPECT_EQ(Names(directory_), OnlyTheFile);
}

INSTANTIATE_TEST_SUITE_P(Limits, SettingsUnderFileSizeLimit,
                         ::testing::Values(LimitCase{"Nothing", 0, false, false}, LimitCase{"OneByte", 1, false, false},
                                           LimitCase{"TheOldSize", 258, false, false},
                                           LimitCase{"OneByteShort", -1, true, false},
                                           LimitCase{"JustEnough", 0, true, true}),
                         [](const ::testing::TestParamInfo<LimitCase>& info) { return info.param.name; });

// As root, permission bits do not stop a write; the child gives up root
// first, so a read-only file or directory means what it says.
struct PermissionCase {
  const char* name;
  fs::perms directory;
  fs::perms file;
  bool replaced;
};
void PrintTo(const PermissionCase& c, std::ostream* out) { *out << c.name; }

class SettingsPermissions : public FreshDirectory, public ::testing::WithParamInterface<PermissionCase> {};

TEST_P(SettingsPermissions, ReadOnlyPlacesAreLeftAlone) {
  const std::string oldBytes = OldBytes();
  const std::string newBytes = NewBytes();
  const fs::path file = directory_ / SettingsFileName;
  Put(file, oldBytes);
  fs::permissions(file, GetParam().file);
  fs::permissions(directory_, GetParam().directory);
  const int status = InChild([&] {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 1;
    if (chdir(directory_.c_str()) != 0) return 2;
    StoreNew();
    WriteSettings();
    return 0;
  });
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(Content(file), GetParam().replaced ? newBytes : oldBytes);
  EXPECT_EQ(Names(directory_), OnlyTheFile);
  EXPECT_EQ(fs::status(file).permissions(), GetParam().file);
}

constexpr fs::perms ReadExecute =
    fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
    fs::perms::others_read | fs::perms::others_exec;
constexpr fs::perms ReadOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;

INSTANTIATE_TEST_SUITE_P(
    Places, SettingsPermissions,
    ::testing::Values(PermissionCase{"WritableEverywhere", fs::perms::all, fs::perms::owner_read | fs::perms::owner_write |
                                                                                  fs::perms::group_read | fs::perms::group_write |
                                                                                  fs::perms::others_read | fs::perms::others_write,
                                     true},
                      PermissionCase{"ReadOnlyDirectory", ReadExecute, ReadOnly | fs::perms::owner_write, false},
                      PermissionCase{"ReadOnlyFile", fs::perms::all, ReadOnly, false}),
    [](const ::testing::TestParamInfo<PermissionCase>& info) { return info.param.name; });

TEST(SettingsFaults, ADirectoryThatDoesNotExistIsNotMade) {
  EXPECT_FALSE(ReplaceFileBytes("no-such-directory/quorblix.cnf", "x"));
  EXPECT_FALSE(fs::exists("no-such-directory"));
  EXPECT_TRUE(ReplaceFileBytes("made.cnf", "x"));
  EXPECT_EQ(Content("made.cnf"), "x");
}

TEST(SettingsFaults, TheReplacementKeepsThePermissions) {
  Put(SettingsFileName, "old");
  fs::permissions(SettingsFileName, fs::perms::owner_read | fs::perms::owner_write);
  StoreNew();
  WriteSettings();
  EXPECT_EQ(Content(SettingsFileName), NewBytes());
  EXPECT_EQ(fs::status(SettingsFileName).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

struct LinkCase {
  const char* name;
  std::function<std::string(const fs::path& directory)> makeLinks;  // the file the links end at
};
void PrintTo(const LinkCase& c, std::ostream* out) { *out << c.name; }

class SettingsThroughALink : public FreshDirectory, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(SettingsThroughALink, ReplacesTheFileTheLinkPointsTo) {
  const std::string newBytes = NewBytes();
  fs::create_directory(directory_ / "real");
  const fs::path link = directory_ / SettingsFileName;
  const fs::path target = GetParam().makeLinks(directory_);
  const fs::path linkText = fs::read_symlink(link);
  std::vector<std::string> namesAfter = Names(directory_ / "real");
  if (!fs::exists(target)) namesAfter.push_back(target.filename().string());
  std::sort(namesAfter.begin(), namesAfter.end());
  ASSERT_TRUE(ReplaceFileBytes(link.string(), newBytes));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(fs::read_symlink(link), linkText);
  EXPECT_EQ(Content(target), newBytes);
  EXPECT_EQ(Names(directory_ / "real"), namesAfter);
  EXPECT_EQ(Names(directory_), (std::vector<std::string>{SettingsFileName, "real"}));
}

INSTANTIATE_TEST_SUITE_P(
    Links, SettingsThroughALink,
    ::testing::Values(LinkCase{"Relative",
                               [](const fs::path& d) {
                                 Put(d / "real" / "settings.cnf", "old");
                                 fs::create_symlink("real/settings.cnf", d / SettingsFileName);
                                 return (d / "real" / "settings.cnf").string();
                               }},
                      LinkCase{"Absolute",
                               [](const fs::path& d) {
                                 Put(d / "real" / "settings.cnf", "old");
                                 fs::create_symlink(d / "real" / "settings.cnf", d / SettingsFileName);
                                 return (d / "real" / "settings.cnf").string();
                               }},
                      LinkCase{"ToAFileNotYetThere",
                               [](const fs::path& d) {
                                 fs::create_symlink("real/new.cnf", d / SettingsFileName);
                                 return (d / "real" / "new.cnf").string();
                               }},
                      LinkCase{"ChainOfTwo",
                               [](const fs::path& d) {
                                 Put(d / "real" / "settings.cnf", "old");
                                 fs::create_symlink("settings.cnf", d / "real" / "middle.cnf");
                                 fs::create_symlink("real/middle.cnf", d / SettingsFileName);
                                 return (d / "real" / "settings.cnf").string();
                               }}),
    [](const ::testing::TestParamInfo<LinkCase>& info) { return info.param.name; });

TEST(SettingsFaults, ALinkToItselfIsLeftAlone) {
  fs::create_symlink(SettingsFileName, SettingsFileName);
  EXPECT_FALSE(ReplaceFileBytes(SettingsFileName, "x"));
  EXPECT_EQ(fs::read_symlink(SettingsFileName), SettingsFileName);
  EXPECT_EQ(Names("."), OnlyTheFile);
  fs::remove(SettingsFileName);
}

TEST(SettingsFaults, LeftoversOfDeadWritersAreRemoved) {
  const std::string base = SettingsFileName;
  const auto temporary = [&](pid_t owner) { return base + "." + std::to_string(owner) + ".tmp"; };
  const std::string dead = temporary(DeadProcessId());
  const std::string own = temporary(getpid());
  const std::string live = temporary(getppid());
  const std::vector<std::string> kept{"other.cnf.1.tmp", base + ".12x.tmp", live};
  for (const std::string& name : {dead, own}) Put(name, "half");
  for (const std::string& name : kept) Put(name, "keep");
  WriteSettings();
  std::vector<std::string> expected = kept;
  expected.push_back(base);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Names("."), expected);
  for (const std::string& name : kept) fs::remove(name);
}

// A child writes the two settings in turn, without end, and is killed at a
// random moment; over and over. The file is always one of the two, whole,
// and the next write leaves no temporary file behind.
TEST(SettingsFaults, KilledWritersLeaveAWholeFile) {
  constexpr int Kills = 1000;
  const std::string oldBytes = OldBytes();
  const std::string newBytes = NewBytes();
  StoreOld();
  WriteSettings();
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 20; ++i) WriteSettings();
  const auto oneWrite = (std::chrono::steady_clock::now() - start) / 20;
  // Kills spread over a few writes, so that they land in every step of one.
  std::uniform_int_distribution<long> delayMicros(
      0, 4 * std::chrono::duration_cast<std::chrono::microseconds>(oneWrite).count() + 200);
  const unsigned seed = std::random_device{}();
  std::mt19937 random(seed);
  SCOPED_TRACE("seed " + std::to_string(seed));
  int leftovers = 0;
  int replaced = 0;
  for (int kill = 0; kill < Kills; ++kill) {
    const pid_t child = fork();
    if (child == 0) {
      for (bool next = true;; next = !next) {
        if (next) {
          StoreNew();
        } else {
          StoreOld();
        }
        WriteSettings();
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    const std::string content = Content(SettingsFileName);
    ASSERT_TRUE(content == oldBytes || content == newBytes) << "after kill " << kill << ": " << content.size() << " bytes";
    if (content == newBytes) ++replaced;
    if (Names(".") != OnlyTheFile) ++leftovers;
    StoreOld();
    WriteSettings();
    ASSERT_EQ(Names("."), OnlyTheFile) << "after kill " << kill;
    ASSERT_EQ(Content(SettingsFileName), oldBytes);
  }
  // The kills did land inside writes and after whole ones.
  EXPECT_GT(leftovers, 0);
  EXPECT_GT(replaced, 0);
  RecordProperty("kills_mid_write", leftovers);
  RecordProperty("kills_after_a_replacement", replaced);
}

}  // namespace
