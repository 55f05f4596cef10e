/*
 * Prints into a temporary file that takes the place of stdout, then compares the bytes and the
 * cursor column. Some tests print through the console calls and spell out the expected lines; two
 * sweeps print the same text first in separate steps and then in one call, and expect no
 * difference. The pending text and the column are globals that outlive a test, so the fixture
 * flushes before it switches stdout either way and starts each test at column 0.
 */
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
    // Text still pending must go to the old stdout; flushed later, it would land in the file and
    // count as this test's output.
    ScreenFlush();
    file_ = std::tmpfile();
    saved_ = dup(1);
    dup2(fileno(file_), 1);
    ScreenSetColumn(0);
  }
  void TearDown() override {
    // The flush has to come before descriptor 1 is restored, or the rest of this test's text would
    // reach the real stdout.
    ScreenFlush();
    dup2(saved_, 1);
    close(saved_);
    std::fclose(file_);
  }
  std::string Screen() {
    ScreenFlush();
    std::string text;
    // Descriptor 1 is a duplicate of the file's own and shares its offset. Reading to the end
    // leaves that offset behind the last byte, so later output is appended.
    std::rewind(file_);
    for (int c; (c = std::fgetc(file_)) != EOF;) text.push_back(static_cast<char>(c));
    return text;
  }
  /// What the kit wrote since the last call (the file is emptied for the next one).
  std::string Written() {
    std::string all = Screen();
    EXPECT_EQ(ftruncate(1, 0), 0);
    // Truncating does not move the shared offset; without the seek the next write would start at
    // the old position and leave a gap of zero bytes before it.
    EXPECT_EQ(lseek(1, 0, SEEK_SET), 0);
    return all;
  }

 private:
  std::FILE* file_ = nullptr;
  int saved_ = -1;
};

/// The room check, the text and what follows, each on its own.
void PrintInPieces(std::string_view text, ScreenAfter after) {
  ScreenMakeRoom(text.size());
  ScreenWrite(text);
  if (after == ScreenAfter::Zone) ScreenZoneAdvance();
  if (after == ScreenAfter::LineEnd) ScreenLineEnd();
}

/// Columns and lengths around the zones, the room check and the wrap.
constexpr int kColumns[] = {0, 1, 13, 14, 27, 28, 41, 42, 55, 56, 57, 65, 66, 67, 78, 79, 80};
// Together with the columns these meet the limits exactly: from column 66, 14 characters fill the
// line and print in one step, while 15 take the piecewise way, which ends the line first.
constexpr std::size_t kLengths[] = {0,  1,  2,  12, 13, 14, 15, 24, 31,
                                    33, 40, 64, 65, 66, 79, 80, 81, 100};
constexpr ScreenAfter kAfters[] = {ScreenAfter::Nothing, ScreenAfter::Zone, ScreenAfter::LineEnd};

TEST_F(ScreenTest, ANumberWhoseBlankFallsInColumn79StaysOnTheLine) {
  PrintText(std::string(76, 'x'), Ending::Stay);
  PrintNumber(28.0f, Ending::Stay);  // " 28 " takes columns 76 to 79
  EXPECT_EQ(CursorColumn(), 80);
  // Column 80 is a full line that has not wrapped yet, so the empty text adds just the line end
  // and no blank line appears.
  PrintText("", Ending::EndLine);
  EXPECT_EQ(Screen(), std::string(76, 'x') + " 28 \n");
}

TEST_F(ScreenTest, ANumberThatNeedsColumn80StartsANewLine) {
  PrintText(std::string(77, 'x'), Ending::Stay);
  // Four characters from column 77 would need 81 columns, so the room check moves the whole number
  // to the next line.
  PrintNumber(28.0f, Ending::EndLine);
  EXPECT_EQ(Screen(), std::string(77, 'x') + "\n 28 \n");
}

TEST_F(ScreenTest, ALongTextBreaksAtColumn80) {
  PrintText("ab", Ending::Stay);
  // 100 characters do not fit in the 78 columns left, so the open line ends first; the text then
  // wraps after 80 and leaves 20.
  PrintText(std::string(100, 'y'), Ending::EndLine);
  EXPECT_EQ(Screen(), "ab\n" + std::string(80, 'y') + "\n" + std::string(20, 'y') + "\n");
}

TEST_F(ScreenTest, ZoneAdvanceMovesToTheNextZoneOrEndsTheLine) {
  PrintText(std::string(14, 'a'), Ending::Zone);
  EXPECT_EQ(CursorColumn(), 28);
  PrintText(std::string(27, 'b'), Ending::Zone);  // ends at column 55: one blank to 56
  EXPECT_EQ(CursorColumn(), 56);
  // From 57 the next zone is 13 blanks away, and a whole zone after it makes 27, more than the 23
  // columns left.
  PrintText("c", Ending::Zone);  // column 57: a whole zone no longer fits
  EXPECT_EQ(CursorColumn(), 0);
  PrintText("", Ending::Zone);  // at column 0 a whole zone of blanks
  EXPECT_EQ(CursorColumn(), 14);
  PrintText("", Ending::EndLine);
  EXPECT_EQ(Screen(), std::string(14, 'a') + std::string(14, ' ') + std::string(27, 'b') + " c\n" +
                          std::string(14, ' ') + "\n");
}

TEST_F(ScreenTest, ZoneAdvanceFromColumn56EndsTheLine) {
  // From 56 it would take 14 blanks and a zone of 14, but 24 columns are left.
  PrintText(std::string(56, 'a'), Ending::Zone);
  EXPECT_EQ(CursorColumn(), 0);
  EXPECT_EQ(Screen(), std::string(56, 'a') + "\n");
}

TEST_F(ScreenTest, PrintWritesWhatTheRoomCheckTheTextAndTheEndingWrite) {
  for (const int column : kColumns) {
    for (const std::size_t length : kLengths) {
      const std::string text(length, 'x');
      for (const ScreenAfter after : kAfters) {
        const std::string what = std::to_string(length) + " from column " + std::to_string(column) +
                                 ", ending " + std::to_string(static_cast<int>(after));
        ScreenSetColumn(column);
        PrintInPieces(text, after);
        const std::string pieces = Written();
        const int pieces_column = ScreenColumn();
        // The first run moved the column, so it is set back; Written() has already emptied the
        // file, so each run is read alone.
        ScreenSetColumn(column);
        ScreenPrint(text, after);
        EXPECT_EQ(Written(), pieces) << what;
        EXPECT_EQ(ScreenColumn(), pieces_column) << what;
        if (HasFailure()) return;
      }
    }
  }
}

TEST_F(ScreenTest, PrintPairWritesWhatItsTwoPrintsWrite) {
  for (const int column : kColumns) {
    for (const std::size_t length : kLengths) {
      // The first text may fit where the pair does not: from column 66, 13 characters reach column
      // 79, and the 3 after them start a new line.
      for (const std::size_t second : {std::size_t{3}, std::size_t{14}, std::size_t{24}}) {
        const std::string first(length, 'a');
        const std::string number(second, '9');
        for (const ScreenAfter after : kAfters) {
          const std::string what = std::to_string(length) + " and " + std::to_string(second) +
                                   " from column " + std::to_string(column);
          ScreenSetColumn(column);
          PrintInPieces(first, ScreenAfter::Nothing);
          PrintInPieces(number, after);
          const std::string pieces = Written();
          const int pieces_column = ScreenColumn();
          ScreenSetColumn(column);
          ScreenPrintPair(first, number, after);
          EXPECT_EQ(Written(), pieces) << what;
          EXPECT_EQ(ScreenColumn(), pieces_column) << what;
          if (HasFailure()) return;
        }
      }
    }
  }
}

TEST_F(ScreenTest, ClearScreenOnAFileWritesNothing) {
  PrintText("ab", Ending::Stay);
  ClearScreen();
  // The column returns to 0 although the file still holds the open line "ab".
  EXPECT_EQ(CursorColumn(), 0);
  EXPECT_EQ(Screen(), "ab");
}

}  // namespace

}  // namespace kit
