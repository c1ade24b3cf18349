// For tests that save files: an empty folder of the test's own as the
// current folder, and what is on disk afterwards.
#ifndef TESTS_SUPPORT_SCRATCH_FOLDER_H_
#define TESTS_SUPPORT_SCRATCH_FOLDER_H_

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

/// The bytes of the file at `path`.
inline std::string Contents(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)),
                     std::istreambuf_iterator<char>());
}

/// The names in `folder`, in UTF-8, sorted, each followed by a space.
inline std::string Listing(const std::filesystem::path& folder) {
  std::set<std::string> sorted;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    sorted.insert(entry.path().filename().u8string());
  }
  std::string names;
  for (const std::string& name : sorted) names += name + " ";
  return names;
}

/// Runs each test in an empty folder of its own, named after the test, so
/// tests run at once in processes of their own never meet.
class ScratchFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    folder_ = std::filesystem::path(::testing::TempDir()) /
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    std::filesystem::current_path(folder_);
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(folder_);
  }

  std::filesystem::path previous_;
  std::filesystem::path folder_;
};

#endif  // TESTS_SUPPORT_SCRATCH_FOLDER_H_
