// Every test runs in a fresh, empty working directory of its own, so that
// the files the program reads and writes there (quorblix.cnf, quorblix.doc)
// never leak from one test into the next, whether ctest runs each test in a
// process of its own or the test binary runs many in one; and every test
// starts from the program state of a fresh process. HOME and XDG_CONFIG_HOME
// are unset for each test, so that the settings stay in that directory and
// never reach the real ~/.config; a test of the settings' places sets them
// itself.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "screen/console.h"
#include "state/program_state.h"

namespace quorblix {

namespace {

class WorkingDirectoryPerTest : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override {
    ResetProgramState();
    unsetenv("HOME");
    unsetenv("XDG_CONFIG_HOME");
    original_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "quorblix-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      ADD_FAILURE() << "cannot make a working directory";
      return;
    }
    directory_ = pattern;
    std::filesystem::current_path(directory_);
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    // The test's host has gone with its fixture: let go of it.
    DetachConsole();
    if (directory_.empty()) return;
    std::filesystem::current_path(original_);
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
    directory_.clear();
  }

 private:
  std::filesystem::path original_;
  std::filesystem::path directory_;
};

class Installer : public ::testing::Environment {
 public:
  void SetUp() override { ::testing::UnitTest::GetInstance()->listeners().Append(new WorkingDirectoryPerTest); }
};

[[maybe_unused]] ::testing::Environment* const installer = ::testing::AddGlobalTestEnvironment(new Installer);

}  // namespace

}  // namespace quorblix
