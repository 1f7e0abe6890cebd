// Every test process runs in a fresh, empty working directory of its own, so
// that the files the program reads and writes there (quorblix.cnf,
// quorblix.doc) never leak between tests, and tests can run in parallel.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

class WorkingDirectory : public ::testing::Environment {
 public:
  void SetUp() override {
    original_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "quorblix-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
    std::filesystem::current_path(directory_);
  }
  void TearDown() override {
    std::filesystem::current_path(original_);
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }

 private:
  std::filesystem::path original_;
  std::filesystem::path directory_;
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new WorkingDirectory);

}  // namespace
