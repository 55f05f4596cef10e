#include "mwmult/parameter_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using mwmult::FindParameterFile;

namespace {

/// A fresh empty directory for one test, removed afterwards.
class ParameterFileTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("mwmult_find_" +
               std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  void Touch(const std::string& name) { std::ofstream(folder_ / name) << "&PARAMETERS /\n"; }

  std::filesystem::path folder_;
};

TEST_F(ParameterFileTest, AMissingFileIsNotFoundAndNotCreated) {
  Touch("OTHER.PAR");
  EXPECT_FALSE(FindParameterFile(folder_).has_value());
  EXPECT_FALSE(std::filesystem::exists(folder_ / "INPUTP.PAR"));
}

TEST_F(ParameterFileTest, TheExactNameComesFirst) {
  Touch("inputp.par");
  Touch("INPUTP.PAR");
  EXPECT_EQ(FindParameterFile(folder_), "INPUTP.PAR");
}

TEST_F(ParameterFileTest, OtherwiseANameThatDiffersOnlyInCase) {
  Touch("Inputp.Par");
  Touch("INPUTP.PAR.OLD");
  EXPECT_EQ(FindParameterFile(folder_), "Inputp.Par");
}

}  // namespace
