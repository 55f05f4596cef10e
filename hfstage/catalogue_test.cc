#include "hfstage/catalogue.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/formula.h"

using namespace kit;

namespace {

class CatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    State() = RunState{};
    ClearFaults();
  }
};

// The titles mix Latin and Cyrillic letters that look alike; the bytes tell them apart
// (Latin K 4B, A 41, B 42; Cyrillic К 8A, Т 92, А 80, Б 81 in CP866).
TEST_F(CatalogueTest, TitlesUseTheLatinAndCyrillicLettersOfTheTable) {
  const std::string expected[kCatalogueSize] = {
      "1 -\x8A\x92" "927\x80", "2 -K\x92" "920\x80", "3 -K\x92" "922B", "4 -K\x92" "606A",
      "5 -K\x92" "306\x81",    "6 -K\x92" "903A",    "7 -2\x92" "950\x80", "8 -K\x92" "970A",
  };
  for (std::size_t i = 0; i < kCatalogue.size(); ++i) {
    EXPECT_EQ(std::string(kCatalogue[i].TITLE), expected[i]) << "record " << i + 1;
  }
}

TEST_F(CatalogueTest, ReadingCopiesTheRecordAndMovesOn) {
  ReadRecord();
  ReadRecord();
  const RunState& s = State();
  EXPECT_EQ(s.TITLE, std::string(kCatalogue[1].TITLE));
  EXPECT_EQ(s.F1, 8E8f);
  EXPECT_EQ(s.E, 12.6f);
  EXPECT_EQ(s.read_position, 3);
  Rewind();
  ReadRecord();
  EXPECT_EQ(s.TITLE, std::string(kCatalogue[0].TITLE));
  EXPECT_EQ(s.C, 285E-11f);
}

TEST_F(CatalogueTest, ReadingPastTheLastRecordIsTheOutOfDataError) {
  for (int i = 0; i < kCatalogueSize; ++i) ReadRecord();
  EXPECT_EQ(State().TITLE, std::string(kCatalogue[7].TITLE));
  EXPECT_EXIT(
      {
        dup2(STDERR_FILENO, STDOUT_FILENO);
        StartConsole({"hfstage", "HFSTAGE", Profile::HighFrequency});
        ReadRecord();
      },
      ::testing::ExitedWithCode(255), "Error 4  at pgm-ctr:DATA");
}

}  // namespace
