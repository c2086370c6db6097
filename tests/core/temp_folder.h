// A fresh folder per test under the build's test-tmp, made current for the test and left afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/ini_store.h"

namespace trevox::testing {

// Runs each test in an emptied folder named after its suite and name, so code that opens files by
// bare name cannot meet another test's files. Parsed ini files are dropped on entry and on exit,
// since a copy kept in memory would outlast the folder change. A derived fixture with its own
// SetUp or TearDown must call these.
class TempFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    // Parameterised tests have slashes in their names, as in Cases/StoredRecordTest, which would
    // split the path into more folders.
    for (char& c : name)
      if (c == '/') c = '_';
    folder = std::filesystem::path(TREVOX_TEST_TMP) / "core" / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    DropIniCache();
  }
  void TearDown() override {
    std::filesystem::current_path(previous);
    DropIniCache();
  }

  static void WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  static std::string ReadFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }

  std::filesystem::path folder, previous;
};

}  // namespace trevox::testing
