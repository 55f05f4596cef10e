#include "console/screen.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "console/console.h"

namespace kit {

namespace {

/// Sends stdout into a temporary file for the lifetime of the fixture; Screen() returns what
/// the kit wrote.
class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ScreenFlush();
    file_ = std::tmpfile();
    saved_ = dup(1);
    dup2(fileno(file_), 1);
    ScreenSetColumn(0);
  }
  void TearDown() override {
    ScreenFlush();
    dup2(saved_, 1);
    close(saved_);
    std::fclose(file_);
  }
  std::string Screen() {
    ScreenFlush();
    std::string text;
    std::rewind(file_);
    for (int c; (c = std::fgetc(file_)) != EOF;) text.push_back(static_cast<char>(c));
    return text;
  }

 private:
  std::FILE* file_ = nullptr;
  int saved_ = -1;
};

TEST_F(ScreenTest, ANumberWhoseBlankFallsInColumn79StaysOnTheLine) {
  PrintText(std::string(76, 'x'), Ending::Stay);
  PrintNumber(28.0f, Ending::Stay);  // " 28 " takes columns 76 to 79
  EXPECT_EQ(CursorColumn(), 80);
  PrintText("", Ending::EndLine);
  EXPECT_EQ(Screen(), std::string(76, 'x') + " 28 \n");
}

TEST_F(ScreenTest, ANumberThatNeedsColumn80StartsANewLine) {
  PrintText(std::string(77, 'x'), Ending::Stay);
  PrintNumber(28.0f, Ending::EndLine);
  EXPECT_EQ(Screen(), std::string(77, 'x') + "\n 28 \n");
}

TEST_F(ScreenTest, ALongTextBreaksAtColumn80) {
  PrintText("ab", Ending::Stay);
  PrintText(std::string(100, 'y'), Ending::EndLine);
  EXPECT_EQ(Screen(), "ab\n" + std::string(80, 'y') + "\n" + std::string(20, 'y') + "\n");
}

TEST_F(ScreenTest, ZoneAdvanceMovesToTheNextZoneOrEndsTheLine) {
  PrintText(std::string(14, 'a'), Ending::Zone);
  EXPECT_EQ(CursorColumn(), 28);
  PrintText(std::string(27, 'b'), Ending::Zone);  // ends at column 55: one blank to 56
  EXPECT_EQ(CursorColumn(), 56);
  PrintText("c", Ending::Zone);  // column 57: a whole zone no longer fits
  EXPECT_EQ(CursorColumn(), 0);
  PrintText("", Ending::Zone);  // at column 0 a whole zone of blanks
  EXPECT_EQ(CursorColumn(), 14);
  PrintText("", Ending::EndLine);
  EXPECT_EQ(Screen(), std::string(14, 'a') + std::string(14, ' ') + std::string(27, 'b') + " c\n" +
                          std::string(14, ' ') + "\n");
}

TEST_F(ScreenTest, ZoneAdvanceFromColumn56EndsTheLine) {
  PrintText(std::string(56, 'a'), Ending::Zone);
  EXPECT_EQ(CursorColumn(), 0);
  EXPECT_EQ(Screen(), std::string(56, 'a') + "\n");
}

TEST_F(ScreenTest, ClearScreenOnAFileWritesNothing) {
  PrintText("ab", Ending::Stay);
  ClearScreen();
  EXPECT_EQ(CursorColumn(), 0);
  EXPECT_EQ(Screen(), "ab");
}

}  // namespace

}  // namespace kit
