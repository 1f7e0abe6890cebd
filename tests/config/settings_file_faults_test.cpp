// The settings file on the real file system when things go wrong: a file
// size limit, a full disk, a place the program may not write, what may stand
// in the file's place, symbolic links, and a writer killed at random moments.
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "config/settings_file.h"
#include "file_bytes.h"
#include "names/letter_sets.h"
#include "platform/file_system.h"

namespace quorblix {

namespace {

namespace fs = std::filesystem;

// Sorted because a directory is listed in no set order, so two listings can be compared with ==.
std::vector<std::string> Names(const fs::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Comparing a listing with this list checks two things at once: the settings file is there, and no
// temporary file stands beside it.
const std::vector<std::string> OnlyTheFile{SettingsFileName};

// Two settings that differ in every line and in length.
void StoreOld() { LoadDefaultSelection(); }
// Starts from the defaults, so whatever is not assigned here has a known value no matter which
// test ran before. It changes the settings in memory; the file changes with the next
// WriteSettings.
void StoreNew() {
  LoadDefaultSelection();
  patternIndex = 9;
  customPattern = std::string(CustomPatternMax, '\x02');
  currentPattern = customPattern;
  consonants.inUse.fill(0);
  vowels.inUse.fill(-1);
}
// Calling this leaves the old settings in memory as a side effect. A test that asks for the bytes
// and then saves has to store the settings it wants again first.
std::string OldBytes() {
  StoreOld();
  return SettingsFileBytes();
}
// Leaves the new settings in memory, in the same way as OldBytes leaves the old ones.
std::string NewBytes() {
  StoreNew();
  return SettingsFileBytes();
}

// In a child: the settings that store() puts in place saved from the
// directory, and the save's message.
std::string SaveFrom(const fs::path& directory, void (*store)()) {
  // The settings go to a name in the current directory, so the child moves there; the parent's own
  // current directory is untouched. A failed move comes back in place of the message and so shows
  // up in the caller's comparison.
  if (chdir(directory.c_str()) != 0) return "no chdir";
  store();
  WriteSettings();
  // Empty when the save worked, which is what the callers compare with.
  return UnsavedSettingsMessage();
}

// Waiting for the child is what makes its id dead: until it is reaped, an ended child remains as a
// zombie and its id still exists. The id is free for reuse after that, so it should be used soon.
pid_t DeadProcessId() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

// A directory of its own under the temporary directory, removed at the end.
class FreshDirectory : public ::testing::Test {
 protected:
  // mkdtemp writes the chosen name over the X's in the buffer it is given, which is why it gets
  // the string's own data and why the path is taken from the string afterwards. The directory is
  // open to its owner alone (0700); tests that act as another user have to widen that.
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "quorblix-faults-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    // Some tests take the write permission from the directory, and without it a user other than
    // root could not remove what is inside. Errors go to a variable nobody reads, so that tidying
    // up neither throws nor fails a test.
    fs::permissions(directory_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(directory_, ignored);
  }
  fs::path directory_;
};

// One file size limit and whether the save should get through under it. A limit of -1 marked
// relative means one byte less than the new content; 258 not marked relative means 258 bytes.
struct LimitCase {
  const char* name;
  long limit;  // bytes, added to the new file's size when relative
  bool relative;
  bool replaced;
};
void PrintTo(const LimitCase& c, std::ostream* out) { *out << c.name; }

class SettingsUnderFileSizeLimit : public FreshDirectory, public ::testing::WithParamInterface<LimitCase> {};

// The save either puts the new content in place entirely or leaves the old content as it was; a
// cut-off file or a leftover temporary one fails the test.
TEST_P(SettingsUnderFileSizeLimit, FailsWholeAndTheRunGoesOn) {
  const std::string oldBytes = OldBytes();
  const std::string newBytes = NewBytes();
  const fs::path file = directory_ / SettingsFileName;
  WriteFileBytes(file, oldBytes);
  // The new content's size is added here rather than written in the table, so the cases around the
  // exact boundary stay right when the file's format changes length.
  const long limit = GetParam().limit + (GetParam().relative ? static_cast<long>(newBytes.size()) : 0);
  const std::string message = InChild(false, [&] {
    // The default action of this signal ends the process. A parent that ignores it would hand that
    // down through fork and hide a save that does not deal with the signal itself, so the child
    // starts from the default.
    signal(SIGXFSZ, SIG_DFL);
    // The limit is set in the child alone; the parent can still write its files and the test
    // report.
    const rlimit fileSize{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
    if (setrlimit(RLIMIT_FSIZE, &fileSize) != 0 || chdir(directory_.c_str()) != 0) return std::string("no limit");
    StoreNew();
    WriteSettings();
    return UnsavedSettingsMessage();
  });
  // The reason is the system's text for a write beyond the limit, placed after the full path of
  // the file.
  EXPECT_EQ(message, GetParam().replaced ? "" : "could not save the settings to " + file.string() + ": File too large");
  EXPECT_EQ(FileBytes(file), GetParam().replaced ? newBytes : oldBytes);
  EXPECT_EQ(Names(directory_), OnlyTheFile);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Limits, SettingsUnderFileSizeLimit,
                         ::testing::Values(
                             LimitCase{"Nothing", 0, false, false},
                             LimitCase{"OneByte", 1, false, false},
                             LimitCase{"TheOldSize", 258, false, false},
                             LimitCase{"OneByteShort", -1, true, false},
                             LimitCase{"JustEnough", 0, true, true}),
                         [](const ::testing::TestParamInfo<LimitCase>& info) { return info.param.name; });
// clang-format on

// As root, permission bits do not stop a write; the child gives up root
// first, so a read-only file or directory means what it says. A directory
// that takes no new file still lets a file it holds be rewritten in place.
struct PermissionCase {
  // One combination of directory and file permissions. An empty reason marks a case where the save
  // is expected to work.
  const char* name;
  fs::perms directory;
  std::optional<fs::perms> file;  // none: no file at the start
  const char* reason;             // why the save failed; "" when it did not
};
void PrintTo(const PermissionCase& c, std::ostream* out) { *out << c.name; }

class SettingsPermissions : public FreshDirectory, public ::testing::WithParamInterface<PermissionCase> {};

// A read-only file in a writable directory is the telling case: a rename over it needs permission
// on the directory alone, so the refusal expected here has to come from looking at the file's own
// mode.
TEST_P(SettingsPermissions, ReadOnlyPlacesAreLeftAloneAndSaidSo) {
  const PermissionCase& c = GetParam();
  const std::string oldBytes = OldBytes();
  const std::string newBytes = NewBytes();
  const fs::path file = directory_ / SettingsFileName;
  if (c.file) {
    WriteFileBytes(file, oldBytes);
    fs::permissions(file, *c.file);
  }
  // This has to follow the writing of the file: once the directory is read-only, a test run by an
  // ordinary user could no longer create anything in it.
  fs::permissions(directory_, c.directory);
  // Passing true gives a child without root's rights, which the permission bits would not stop.
  const std::string message = InChild(true, [&] { return SaveFrom(directory_, StoreNew); });
  const bool saved = c.reason[0] == '\0';
  EXPECT_EQ(message, saved ? "" : "could not save the settings to " + file.string() + ": " + c.reason);
  // With no file at the start and a refused save, the directory must still be empty, so an
  // abandoned temporary file is caught too.
  EXPECT_EQ(Names(directory_), c.file || saved ? OnlyTheFile : std::vector<std::string>{});
  if (c.file) {
    EXPECT_EQ(FileBytes(file), saved ? newBytes : oldBytes);
    // Holds for a refused save and for a successful one, whether the file was replaced or
    // rewritten in place.
    EXPECT_EQ(fs::status(file).permissions(), *c.file);
  }
}

// 0555. On a directory the missing write bit forbids creating, renaming and removing entries,
// while the execute bits still let the files in it be opened by name.
constexpr fs::perms ReadExecute = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
constexpr fs::perms ReadOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
// 0666, so that a child running as another user than the file's owner can write it as well.
constexpr fs::perms ReadWrite = ReadOnly | fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;

INSTANTIATE_TEST_SUITE_P(
    Places, SettingsPermissions,
    ::testing::Values(PermissionCase{"WritableEverywhere", fs::perms::all, ReadWrite, ""},
                      PermissionCase{"WritableDirectoryNoFile", fs::perms::all, std::nullopt, ""},
                      PermissionCase{"ReadOnlyDirectoryFileWritable", ReadExecute, ReadWrite, ""},
                      PermissionCase{"ReadOnlyDirectoryAndFile", ReadExecute, ReadOnly, "Permission denied"},
                      PermissionCase{"ReadOnlyDirectoryNoFile", ReadExecute, std::nullopt, "Permission denied"},
                      PermissionCase{"ReadOnlyFile", fs::perms::all, ReadOnly, "Permission denied"}),
    [](const ::testing::TestParamInfo<PermissionCase>& info) { return info.param.name; });

// What may stand in the file's place; none of it is touched, and the
// failure names the file and the reason.
struct InTheWayCase {
  const char* name;
  // Runs in the current directory, where the test then saves.
  std::function<void()> make;
  const char* reason;
};
void PrintTo(const InTheWayCase& c, std::ostream* out) { *out << c.name; }

class SettingsInTheWay : public ::testing::TestWithParam<InTheWayCase> {};

// Each case puts something else under the settings file's name, saves, and checks that the
// message, the notice and the thing itself are as expected; then it frees the name and saves
// again.
TEST_P(SettingsInTheWay, FailsAndSaysWhy) {
  GetParam().make();
  // symlink_status looks at the link itself. Following it would fail for the loop and find nothing
  // for the link into nowhere.
  const auto before = fs::symlink_status(SettingsFileName).type();
  StoreNew();
  // With a pipe in place, a plain open for writing would wait for a reader and the test would
  // hang, so coming back at all is part of what is checked.
  WriteSettings();
  EXPECT_EQ(UnsavedSettingsMessage(), "could not save the settings to " +
                                          (fs::current_path() / SettingsFileName).string() + ": " + GetParam().reason);
  // The notice gives the same reason as the message but leaves out the path.
  EXPECT_EQ(UnsavedSettingsNotice(), std::string("Your choices were not saved: ") + GetParam().reason + ".");
  EXPECT_EQ(fs::symlink_status(SettingsFileName).type(), before);
  // A refused save leaves no temporary file beside the thing in the way.
  EXPECT_EQ(Names("."), OnlyTheFile);
  // A save that works again clears what was said.
  fs::remove(SettingsFileName);
  // The removal works for every case: it takes away a link itself and not what it points to, and
  // the directory is empty. The name is then free, and this save creates a regular file.
  WriteSettings();
  EXPECT_EQ(UnsavedSettingsMessage(), "");
  EXPECT_EQ(UnsavedSettingsNotice(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Things, SettingsInTheWay,
    ::testing::Values(
        InTheWayCase{"ADirectory", [] { fs::create_directory(SettingsFileName); }, "Is a directory"},
        InTheWayCase{"ALinkLoop", [] { fs::create_symlink(SettingsFileName, SettingsFileName); },
                     "Too many levels of symbolic links"},
        InTheWayCase{"ALinkIntoNowhere", [] { fs::create_symlink("no-such-directory/settings.cnf", SettingsFileName); },
                     "No such file or directory"},
        InTheWayCase{"APipe", [] { EXPECT_EQ(mkfifo(SettingsFileName, 0600), 0); }, "not a regular file"}),
    [](const ::testing::TestParamInfo<InTheWayCase>& info) { return info.param.name; });

// A full disk: a small tmpfs filled up, in a mount namespace of the
// child's own. The file is replaced whole or not at all; a file rewritten
// in place (its directory taking no new file) fits in the block it has.
struct FullDiskCase {
  const char* name;
  // Chooses which way of saving is tried: a new file that is renamed into place, or the old file
  // rewritten because its directory takes no new one.
  bool directoryReadOnly;
  const char* reason;
};
void PrintTo(const FullDiskCase& c, std::ostream* out) { *out << c.name; }

class SettingsOnAFullDisk : public FreshDirectory, public ::testing::WithParamInterface<FullDiskCase> {};

// The child mounts a small file system, fills it, saves on it and reports in one string what it
// found; the parent compares that string with the expected one.
TEST_P(SettingsOnAFullDisk, KeepsAWholeFileAndSaysSo) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root (the file size limit test covers a refused write)";
  const std::string oldBytes = OldBytes();
  const std::string newBytes = NewBytes();
  const fs::path disk = directory_ / "disk";
  fs::create_directory(disk);
  // The file's content and the directory's names are looked at inside the
  // child, where the mount is.
  const std::string result = InChild(false, [&]() -> std::string {
    // The order matters. The child first gets a mount namespace of its own, then cuts the
    // propagation its copied mounts may still have to the parent's, and then mounts. Without the
    // middle step the new mount could appear in the parent as well. The namespace, and the mount
    // with it, goes when the child ends.
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0) {
      return "no mount";
    }
    // Written before the filler, so the old file already has its block when the disk runs full.
    WriteFileBytes(disk / SettingsFileName, oldBytes);
    // In the read-only directory case the save runs as another user than the file's owner, who
    // needs the write bit for others.
    fs::permissions(disk / SettingsFileName, ReadWrite);
    std::ofstream filler(disk / "filler", std::ios::binary);
    const std::string block(4096, 'f');
    // Each block is flushed, since a write that merely reaches the stream's buffer would succeed
    // on a full disk. The loop ends at the first block that no longer fits.
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
    }
    filler.close();
    if (GetParam().directoryReadOnly) {
      // mkdtemp's 0700 would keep the unprivileged user from reaching the disk inside. Both
      // permission changes are made while the child is still root and allowed to make them.
      fs::permissions(directory_, fs::perms::all);
      fs::permissions(disk, ReadExecute);
    }
    // The group is changed first, because after setuid the process no longer has the right to
    // change it. The current directory is entered as the new user, which also shows that the way
    // in is open to that user.
    if ((GetParam().directoryReadOnly && (setgid(65534) != 0 || setuid(65534) != 0)) || chdir(disk.c_str()) != 0) {
      return "no user";
    }
    StoreNew();
    WriteSettings();
    const std::string content = FileBytes(SettingsFileName);
    std::string names;
    for (const std::string& name : Names(".")) names += name + " ";
    // Message, state of the content and names, split by bars. A successful save gives "|new|filler
    // quorblix.cnf ", with nothing before the first bar.
    return UnsavedSettingsMessage() + "|" +
           (content == newBytes   ? "new"
            : content == oldBytes ? "old"
                                  : "damaged") +
           "|" + names;
  });
  const bool saved = GetParam().reason[0] == '\0';
  const std::string message =
      saved ? "" : "could not save the settings to " + (disk / SettingsFileName).string() + ": " + GetParam().reason;
  // The filler sorts before the settings file, and any temporary file left on the disk would add a
  // third name.
  EXPECT_EQ(result, message + (saved ? "|new|" : "|old|") + "filler quorblix.cnf ");
}

INSTANTIATE_TEST_SUITE_P(Disks, SettingsOnAFullDisk,
                         ::testing::Values(FullDiskCase{"Replaced", false, "No space left on device"},
                                           FullDiskCase{"InPlace", true, ""}),
                         [](const ::testing::TestParamInfo<FullDiskCase>& info) { return info.param.name; });

// A missing file is created but a missing directory is not. The second call has the same content
// and a path whose directory exists, so the first refusal is due to the directory alone.
TEST(SettingsFaults, ADirectoryThatDoesNotExistIsNotMade) {
  EXPECT_FALSE(ReplaceFile("no-such-directory/quorblix.cnf", "x"));
  EXPECT_FALSE(fs::exists("no-such-directory"));
  EXPECT_TRUE(ReplaceFile("made.cnf", "x"));
  EXPECT_EQ(FileBytes("made.cnf"), "x");
}

// The mode is 0600 because a new file commonly gets 0644; a replacement that did not take over the
// old file's mode would open the settings to other users.
TEST(SettingsFaults, TheReplacementKeepsThePermissions) {
  WriteFileBytes(SettingsFileName, "old");
  fs::permissions(SettingsFileName, fs::perms::owner_read | fs::perms::owner_write);
  StoreNew();
  WriteSettings();
  EXPECT_EQ(FileBytes(SettingsFileName), NewBytes());
  EXPECT_EQ(fs::status(SettingsFileName).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

// One way for the settings name to lead to a file in the folder "real". The links are made by a
// function because some need the test's own directory in their text.
struct LinkCase {
  const char* name;
  std::function<std::string(const fs::path& directory)> makeLinks;  // the file the links end at
};
void PrintTo(const LinkCase& c, std::ostream* out) { *out << c.name; }

class SettingsThroughALink : public FreshDirectory, public ::testing::WithParamInterface<LinkCase> {};

// The replacement has to happen at the end of the links, with the links left as they are. Renaming
// over the link itself would give the right bytes under the settings name but cut the connection
// to the real file.
TEST_P(SettingsThroughALink, ReplacesTheFileTheLinkPointsTo) {
  const std::string newBytes = NewBytes();
  fs::create_directory(directory_ / "real");
  const fs::path link = directory_ / SettingsFileName;
  const fs::path target = GetParam().makeLinks(directory_);
  // Kept to show that the link's text stays the same, so a relative link remains relative.
  const fs::path linkText = fs::read_symlink(link);
  std::vector<std::string> namesAfter = Names(directory_ / "real");
  // The expected names are worked out before the save. For the link to a file not yet there the
  // folder is empty and the list becomes just new.cnf; in the other cases nothing is added. A
  // temporary file left in the folder would make the lists differ.
  if (!fs::exists(target)) namesAfter.push_back(target.filename().string());
  std::sort(namesAfter.begin(), namesAfter.end());
  ASSERT_TRUE(ReplaceFile(link.string(), newBytes));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(fs::read_symlink(link), linkText);
  EXPECT_EQ(FileBytes(target), newBytes);
  EXPECT_EQ(Names(directory_ / "real"), namesAfter);
  EXPECT_EQ(Names(directory_), (std::vector<std::string>{SettingsFileName, "real"}));
}

INSTANTIATE_TEST_SUITE_P(Links, SettingsThroughALink,
                         ::testing::Values(LinkCase{"Relative",
                                                    [](const fs::path& d) {
                                                      WriteFileBytes(d / "real" / "settings.cnf", "old");
                                                      // A relative link text is resolved from the folder
                                                      // the link stands in, not from the current directory
                                                      // of the process.
                                                      fs::create_symlink("real/settings.cnf", d / SettingsFileName);
                                                      return (d / "real" / "settings.cnf").string();
                                                    }},
                                           LinkCase{"Absolute",
                                                    [](const fs::path& d) {
                                                      WriteFileBytes(d / "real" / "settings.cnf", "old");
                                                      fs::create_symlink(d / "real" / "settings.cnf",
                                                                         d / SettingsFileName);
                                                      return (d / "real" / "settings.cnf").string();
                                                    }},
                                           LinkCase{"ToAFileNotYetThere",
                                                    [](const fs::path& d) {
                                                      fs::create_symlink("real/new.cnf", d / SettingsFileName);
                                                      return (d / "real" / "new.cnf").string();
                                                    }},
                                           LinkCase{"ChainOfTwo",
                                                    [](const fs::path& d) {
                                                      WriteFileBytes(d / "real" / "settings.cnf", "old");
                                                      // This text is resolved inside "real", where the
                                                      // middle link stands, while the first link's text is
                                                      // resolved one folder up. Resolving both from the
                                                      // same place would miss the file.
                                                      fs::create_symlink("settings.cnf", d / "real" / "middle.cnf");
                                                      fs::create_symlink("real/middle.cnf", d / SettingsFileName);
                                                      return (d / "real" / "settings.cnf").string();
                                                    }}),
                         [](const ::testing::TestParamInfo<LinkCase>& info) { return info.param.name; });

// Following such a link never arrives at a file, so the replacement must give up with false and
// leave both the link and the directory's listing as they were.
TEST(SettingsFaults, ALinkToItselfIsLeftAlone) {
  fs::create_symlink(SettingsFileName, SettingsFileName);
  EXPECT_FALSE(ReplaceFile(SettingsFileName, "x"));
  EXPECT_EQ(fs::read_symlink(SettingsFileName), SettingsFileName);
  EXPECT_EQ(Names("."), OnlyTheFile);
  // The link stands in the current directory, where later tests would find it under the settings
  // name.
  fs::remove(SettingsFileName);
}

// A temporary file is named after the settings file and the process that writes it. A save clears
// away those whose process is gone and must not touch one that may still be in use.
TEST(SettingsFaults, LeftoversOfDeadWritersAreRemoved) {
  const std::string base = SettingsFileName;
  const auto temporary = [&](pid_t owner) { return base + "." + std::to_string(owner) + ".tmp"; };
  const std::string dead = temporary(DeadProcessId());
  // A file under the writer's own id may come from an earlier process that had the same number. It
  // must neither stop the save nor outlive it.
  const std::string own = temporary(getpid());
  // The parent process is certainly running, so its file must count as belonging to a live writer.
  const std::string live = temporary(getppid());
  // Three names to leave alone: one made for another file, one whose middle part is not a number,
  // and one of a live process.
  const std::vector<std::string> kept{"other.cnf.1.tmp", base + ".12x.tmp", live};
  for (const std::string& name : {dead, own}) WriteFileBytes(name, "half");
  for (const std::string& name : kept) WriteFileBytes(name, "keep");
  WriteSettings();
  std::vector<std::string> expected = kept;
  expected.push_back(base);
  std::sort(expected.begin(), expected.end());
  // The kept files and the settings file are all that may remain, so both the dead writer's file
  // and the one under this process's id have to be gone.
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
  // A whole old file is in place before the first child starts, so a kill before its first rename
  // finds the old bytes.
  StoreOld();
  WriteSettings();
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 20; ++i) WriteSettings();
  // The mean of 20 writes sets the range of the delays, which adapts the test to the speed of the
  // disk. With a mean of 100 microseconds they run from 0 to 4 * 100 + 200 = 600.
  const auto oneWrite = (std::chrono::steady_clock::now() - start) / 20;
  // Kills spread over a few writes, so that they land in every step of one.
  std::uniform_int_distribution<long> delayMicros(
      0, 4 * std::chrono::duration_cast<std::chrono::microseconds>(oneWrite).count() + 200);
  // Shown with a failure, so the same series of delays can be tried again, though the scheduling
  // will differ.
  const unsigned seed = std::random_device{}();
  std::mt19937 random(seed);
  SCOPED_TRACE("seed " + std::to_string(seed));
  int leftovers = 0;
  int replaced = 0;
  for (int kill = 0; kill < Kills; ++kill) {
    const pid_t child = fork();
    if (child == 0) {
      // The loop has no way out, so the child cannot return into the test framework's code; the
      // signal is what ends it. It begins with the new settings because the parent has just left
      // the old ones in place.
      for (bool next = true;; next = !next) {
        if (next) {
          StoreNew();
        } else {
          StoreOld();
        }
        WriteSettings();
      }
    }
    // A delay near 0 may kill the child before it has written anything. The signal is sent with
    // ::kill because the loop's counter hides the function's name.
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    // Reaps the child as well as waiting for it. Its id is then really gone when the parent's next
    // save decides about the temporary file it left.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    const std::string content = FileBytes(SettingsFileName);
    ASSERT_TRUE(content == oldBytes || content == newBytes)
        << "after kill " << kill << ": " << content.size() << " bytes";
    // Counts kills that found the new file in place. The child alternates, so a kill after an even
    // number of replacements finds the old bytes and is not counted.
    if (content == newBytes) ++replaced;
    // A second name in the directory means that the kill came between the creation of the
    // temporary file and its rename or removal.
    if (Names(".") != OnlyTheFile) ++leftovers;
    // Puts the old settings back for the next round, and this save also has to clear what the
    // killed child left.
    StoreOld();
    WriteSettings();
    ASSERT_EQ(Names("."), OnlyTheFile) << "after kill " << kill;
    ASSERT_EQ(FileBytes(SettingsFileName), oldBytes);
  }
  // The kills did land inside writes and after whole ones.
  EXPECT_GT(leftovers, 0);
  // Both counts must be above zero, or the run would prove little: all kills might have come
  // before a write or between writes.
  EXPECT_GT(replaced, 0);
  RecordProperty("kills_mid_write", leftovers);
  RecordProperty("kills_after_a_replacement", replaced);
}

// ---- Links and other users ---------------------------------------------------------

// Two users besides root; as root may take any user id, no account is needed.
constexpr uid_t Player = 64101;
constexpr uid_t Other = 64102;

// lchown changes a link itself and not the file it points to, which the cases with links rely on.
// The user's number serves as the group's too. A failed assertion leaves this function alone; the
// test is marked failed but carries on.
void OwnedBy(const fs::path& path, uid_t user) { ASSERT_EQ(lchown(path.c_str(), user, user), 0) << path; }

// The player's save, in a child that is the player alone: its message.
std::string SaveAs(uid_t user, const fs::path& directory) {
  // Passing false keeps root, which the child needs in order to take on the given user itself.
  return InChild(false, [&] {
    // The extra groups and the group go first, since setuid takes away the right to change them.
    // Leftover groups could otherwise give the user access that a plain user does not have.
    if (setgroups(0, nullptr) != 0 || setgid(user) != 0 || setuid(user) != 0) return std::string("no user");
    return SaveFrom(directory, StoreNew);
  });
}

// What stands at a path, without following a last link: its type, the link's
// text or the file's bytes, its owner.
std::string WhatStands(const fs::path& path) {
  // The word struct is needed because a function has the same name as the type.
  struct stat status {};
  // A path that cannot be looked at counts as nothing, so a target that does not exist yet
  // compares equal before and after a refused save.
  if (lstat(path.c_str(), &status) != 0) return "nothing";
  const std::string owner = " of " + std::to_string(status.st_uid);
  if (S_ISLNK(status.st_mode)) return "link to " + fs::read_symlink(path).string() + owner;
  // The bytes are read for a regular file alone; reading from a pipe could wait without end.
  if (S_ISREG(status.st_mode)) return "file '" + FileBytes(path) + "'" + owner;
  if (S_ISFIFO(status.st_mode)) return "pipe" + owner;
  if (S_ISCHR(status.st_mode)) return "device" + owner;
  return "other" + owner;
}

struct SharedCase {
  const char* name;
  // Makes quorblix.cnf in the shared folder, as root; the path of the thing
  // the save may replace.
  std::function<fs::path(const fs::path& shared, const fs::path& home)> make;
  const char* reason;  // "" when the save replaces it
};
void PrintTo(const SharedCase& c, std::ostream* out) { *out << c.name; }

// A sticky folder every user may write (as /tmp is), and the player's own
// folder beside it. The save goes through a link only where that cannot
// write to what the player did not mean.
class SettingsInASharedFolder : public FreshDirectory, public ::testing::WithParamInterface<SharedCase> {};

// Each case builds its links as root and gives them their owners, then the player saves in the
// shared folder. A refusal must leave the link and its target alike untouched, including the
// owner; a save must write through and still keep the link.
TEST_P(SettingsInASharedFolder, FollowsOnlyThePlayersOwnLinksToThePlayersOwnFiles) {
  if (geteuid() != 0) GTEST_SKIP() << "acting as two users needs root";
  const fs::path shared = directory_ / "shared";
  const fs::path home = directory_ / "home";
  fs::create_directory(shared);
  fs::create_directory(home);
  // 0711 lets both users pass through to the folders inside without being able to list or change
  // this one.
  fs::permissions(directory_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  // 01777. Anyone may create entries here, but the sticky bit keeps users from renaming or
  // removing those of others.
  fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
  OwnedBy(home, Player);
  const fs::path link = shared / SettingsFileName;
  const fs::path target = GetParam().make(shared, home);
  // Recorded with type, content or link text, and owner, so a link replaced by an equal one of
  // another owner would be noticed.
  const std::string linkBefore = WhatStands(link);
  const std::string targetBefore = WhatStands(target);
  const std::string newBytes = NewBytes();

  const std::string message = SaveAs(Player, shared);

  const bool saved = GetParam().reason[0] == '\0';
  EXPECT_EQ(message, saved ? "" : "could not save the settings to " + link.string() + ": " + GetParam().reason);
  // Checked for successful saves too: the target changes, the link in the shared folder does not.
  EXPECT_EQ(WhatStands(link), linkBefore);
  if (saved) {
    EXPECT_EQ(FileBytes(target), newBytes);
  } else {
    EXPECT_EQ(WhatStands(target), targetBefore);
  }
}

// The player's file, and a link to it owned by the given user.
fs::path LinkToPlayersNotes(const fs::path& shared, const fs::path& home, uid_t linkOwner) {
  WriteFileBytes(home / "notes.txt", "the player's notes");
  OwnedBy(home / "notes.txt", Player);
  fs::create_symlink(home / "notes.txt", shared / SettingsFileName);
  // The test runs as root and so creates the link as root's; the owner has to be set afterwards.
  OwnedBy(shared / SettingsFileName, linkOwner);
  return home / "notes.txt";
}

INSTANTIATE_TEST_SUITE_P(Links, SettingsInASharedFolder,
                         ::testing::Values(SharedCase{"AnotherUsersLinkToThePlayersFile",
                                                      [](const fs::path& shared, const fs::path& home) {
                                                        return LinkToPlayersNotes(shared, home, Other);
                                                      },
                                                      "a symbolic link another user made"},
                                           SharedCase{"ThePlayersOwnLinkToAFileInADotfilesFolder",
                                                      [](const fs::path& shared, const fs::path& home) {
                                                        return LinkToPlayersNotes(shared, home, Player);
                                                      },
                                                      ""},
                                           SharedCase{"ThePlayersOwnLinkToAFileNotYetThere",
                                                      [](const fs::path& shared, const fs::path& home) {
                                                        // The target does not exist, so there is no owner to
                                                        // compare. The player may create it because the home
                                                        // folder is the player's.
                                                        fs::create_symlink(home / "new.cnf", shared / SettingsFileName);
                                                        OwnedBy(shared / SettingsFileName, Player);
                                                        return home / "new.cnf";
                                                      },
                                                      ""},
                                           SharedCase{"ThePlayersOwnLinkToAnotherUsersFile",
                                                      [](const fs::path& shared, const fs::path&) {
                                                        WriteFileBytes(shared / "theirs.txt", "another user's file");
                                                        // Everyone may write the file, so the permission
                                                        // bits would let the save through. The expected
                                                        // refusal therefore rests on the file's owner.
                                                        fs::permissions(shared / "theirs.txt", fs::perms::all);
                                                        OwnedBy(shared / "theirs.txt", Other);
                                                        fs::create_symlink("theirs.txt", shared / SettingsFileName);
                                                        OwnedBy(shared / SettingsFileName, Player);
                                                        return shared / "theirs.txt";
                                                      },
                                                      "a symbolic link to another user's file"},
                                           SharedCase{"RootsLinkInAFolderOnlyThePlayerMayWrite",
                                                      [](const fs::path& shared, const fs::path& home) {
                                                        // The player's own folder: a link there was put there by the
                                                        // player or root.
                                                        WriteFileBytes(home / "notes.txt", "the player's notes");
                                                        OwnedBy(home / "notes.txt", Player);
                                                        // This link keeps root as its owner on purpose. The
                                                        // chain is the player's link, then root's link in
                                                        // the player's home, then the player's file, and the
                                                        // save is expected to go through.
                                                        fs::create_symlink("notes.txt", home / "linked.cnf");
                                                        fs::create_symlink(home / "linked.cnf",
                                                                           shared / SettingsFileName);
                                                        OwnedBy(shared / SettingsFileName, Player);
                                                        return home / "notes.txt";
                                                      },
                                                      ""},
                                           SharedCase{"AnotherUsersLinkInTheirOwnFolder",
                                                      [](const fs::path& shared, const fs::path& home) {
                                                        // Writable by its owner alone, but that owner is not the
                                                        // player.
                                                        const fs::path theirs = shared / "theirs";
                                                        fs::create_directory(theirs);
                                                        OwnedBy(theirs, Other);
                                                        WriteFileBytes(home / "notes.txt", "the player's notes");
                                                        OwnedBy(home / "notes.txt", Player);
                                                        // The first link and the file at the end belong to
                                                        // the player; just this one in the middle does not.
                                                        // The refusal shows that looking at the two ends of
                                                        // a chain is not enough.
                                                        fs::create_symlink(home / "notes.txt", theirs / "linked.cnf");
                                                        OwnedBy(theirs / "linked.cnf", Other);
                                                        fs::create_symlink(theirs / "linked.cnf",
                                                                           shared / SettingsFileName);
                                                        OwnedBy(shared / SettingsFileName, Player);
                                                        return home / "notes.txt";
                                                      },
                                                      "a symbolic link another user made"},
                                           SharedCase{"ThePlayersOwnLinkToAPipe",
                                                      [](const fs::path& shared, const fs::path& home) {
                                                        // The player owns both the link and the pipe, so
                                                        // ownership gives no reason to refuse; the type of
                                                        // the target does.
                                                        EXPECT_EQ(mkfifo((home / "pipe").c_str(), 0666), 0);
                                                        OwnedBy(home / "pipe", Player);
                                                        fs::create_symlink(home / "pipe", shared / SettingsFileName);
                                                        OwnedBy(shared / SettingsFileName, Player);
                                                        return home / "pipe";
                                                      },
                                                      "not a regular file"},
                                           SharedCase{"ThePlayersOwnLinkToTheNullDevice",
                                                      [](const fs::path& shared, const fs::path&) {
                                                        // The device is not the player's file either, yet
                                                        // the expected reason is its type, so the type has
                                                        // to be reported ahead of the owner.
                                                        fs::create_symlink("/dev/null", shared / SettingsFileName);
                                                        OwnedBy(shared / SettingsFileName, Player);
                                                        return fs::path("/dev/null");
                                                      },
                                                      "not a regular file"}),
                         [](const ::testing::TestParamInfo<SharedCase>& info) { return info.param.name; });

// As root, whom no permission stops: a link of root's own to a device node
// leaves the node a device.
class SettingsOnTheDisk : public FreshDirectory {};

// Root could rename a file over the node or write into it, so the save has to refuse because of
// the target's type.
TEST_F(SettingsOnTheDisk, ALinkToADeviceLeavesTheDeviceAlone) {
  if (geteuid() != 0) GTEST_SKIP() << "making a device node needs root";
  const fs::path device = directory_ / "null";
  // Making a node can be forbidden even to root, in a container for example; the test is then
  // skipped rather than failed.
  if (mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) GTEST_SKIP() << "no device nodes here";
  fs::create_symlink(device, directory_ / SettingsFileName);
  const std::string message = InChild(false, [&] { return SaveFrom(directory_, StoreNew); });
  EXPECT_EQ(message,
            "could not save the settings to " + (directory_ / SettingsFileName).string() + ": not a regular file");
  // A node replaced by a regular file would read as "file" here.
  EXPECT_EQ(WhatStands(device), "device of 0");
}

// A directory that takes no new file: the file rewritten in place with fewer
// bytes than it had keeps none of the old ones after them.
TEST_F(SettingsOnTheDisk, ARewriteInPlaceLeavesNoOldTail) {
  // These two calls also change the settings in memory, but the child stores the ones it saves
  // itself.
  const std::string longer = NewBytes();
  const std::string shorter = OldBytes();
  // A leftover tail can show only when the new content is the shorter one, so the test checks this
  // about its own data first.
  ASSERT_LT(shorter.size(), longer.size());
  const fs::path file = directory_ / SettingsFileName;
  WriteFileBytes(file, longer);
  fs::permissions(file, ReadWrite);
  // Set after the file is written. It forces the rewrite in place, and its read and execute bits
  // for others let the unprivileged child enter the directory.
  fs::permissions(directory_, ReadExecute);
  const std::string message = InChild(true, [&] { return SaveFrom(directory_, StoreOld); });
  EXPECT_EQ(message, "");
  EXPECT_EQ(FileBytes(file), shorter);
}

// The save's system calls as strace sees them, attached to a child that
// saves once it is traced: the new file is flushed before the rename puts it
// in the old one's place.
TEST_F(SettingsOnTheDisk, TheNewFileIsOnTheDiskBeforeItReplacesTheOldOne) {
  if (std::system("strace -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "strace is not installed";
  // A folder of its own for the settings, so the trace file does not stand in the directory where
  // the save works.
  const fs::path place = directory_ / "place";
  fs::create_directory(place);
  WriteFileBytes(place / SettingsFileName, OldBytes());
  const std::string log = (directory_ / "trace").string();
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  const pid_t child = fork();
  if (child == 0) {
    // With its copy of the write end closed, the child reads an end of file if the parent goes
    // away, and exits instead of waiting for good.
    close(go[1]);
    // strace will be a sibling of this process and not its ancestor. Where the kernel limits
    // tracing to ancestors, the traced process has to allow others itself.
    prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY);
    char byte = 0;
    // Holds the child back until the parent writes its byte; calls made before the tracer is
    // attached would be missing from the trace.
    if (read(go[0], &byte, 1) != 1 || chdir(place.c_str()) != 0) _exit(2);
    StoreNew();
    WriteSettings();
    // _exit skips the exit handlers and stream flushing inherited from the test program. Code 0
    // means that the save reported no failure.
    _exit(UnsavedSettingsMessage().empty() ? 0 : 1);
  }
  close(go[0]);
  const std::string traced = std::to_string(child);
  const pid_t tracer = fork();
  if (tracer == 0) {
    // The -y option prints the path behind a file descriptor, without which a flush could not be
    // tied to the temporary file. The trace is limited to flushes and renames.
    execlp("strace", "strace", "-qq", "-y", "-e", "trace=fsync,fdatasync,rename,renameat,renameat2", "-o", log.c_str(),
           "-p", traced.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // Attached once the child's status names a tracer.
  const auto attached = [&] {
    std::ifstream status("/proc/" + traced + "/status");
    for (std::string line; std::getline(status, line);) {
      // The search starts at index 10, just after "TracerPid:", and looks for anything but tabs,
      // spaces and zeros. A value of 0 finds nothing and means no tracer; 4201 is recognised by
      // its 4.
      if (line.starts_with("TracerPid:")) return line.find_first_not_of("\t 0", 10) != std::string::npos;
    }
    return false;
  };
  // strace ends at once where it may not trace (no ptrace in a container).
  bool tracerGone = false;
  // Bounds the wait, so a strace that neither attaches nor ends cannot hang the test here.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!attached() && !tracerGone && std::chrono::steady_clock::now() < deadline) {
    // With WNOHANG the call returns 0 while strace is running and its id once it has ended. That
    // also reaps it, so it must not be waited for a second time below.
    tracerGone = waitpid(tracer, nullptr, WNOHANG) == tracer;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Asked before the child is released, because afterwards it may have ended and its status be
  // gone.
  const bool wasAttached = attached();
  // Sent even when nothing is attached, so that the child ends and can be waited for before the
  // test skips or fails.
  ASSERT_EQ(write(go[1], "x", 1), 1);
  close(go[1]);
  int status = 0;
  waitpid(child, &status, 0);
  // strace ends after the process it traces; waiting for it makes sure that the trace file is
  // complete before it is read.
  if (!tracerGone) waitpid(tracer, nullptr, 0);
  if (!wasAttached && tracerGone) GTEST_SKIP() << "strace cannot trace a process here";
  ASSERT_TRUE(wasAttached) << "strace did not attach";
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_EQ(FileBytes(place / SettingsFileName), NewBytes());

  // Matches a line such as fsync(5</tmp/place/quorblix.cnf.4201.tmp>) = 0. The result is part of
  // the pattern, so a flush that failed does not count.
  const std::regex flush(R"((fsync|fdatasync)\(\d+<[^>]*/quorblix\.cnf\.\d+\.tmp>\) = 0)");
  // Matches a successful rename from the temporary name to the settings name, told apart by the
  // number and .tmp in the first of the two.
  const std::regex replace(R"(rename\w*\(.*quorblix\.cnf\.\d+\.tmp".*quorblix\.cnf"\) = 0)");
  std::ifstream trace(log);
  std::string calls;
  bool flushed = false;
  bool replaced = false;
  // The lines stand in the order of the calls, so a flush that comes after the rename is not yet
  // noted when the rename is found.
  for (std::string line; std::getline(trace, line);) {
    calls += line + "\n";
    if (std::regex_search(line, flush)) flushed = true;
    if (std::regex_search(line, replace)) {
      replaced = true;
      EXPECT_TRUE(flushed) << "renamed before a flush:\n" << calls;
      // What follows the rename has no bearing on the order checked here.
      break;
    }
  }
  // Without this, a trace in which no rename was recognised would pass without having checked
  // anything.
  EXPECT_TRUE(replaced) << "no rename seen:\n" << calls;
}

}  // namespace

}  // namespace quorblix
