#include "console/error_report.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <string>

#include "console/encoding.h"

namespace kit {
namespace {

/// What WriteErrorLine writes to stderr for `message`.
std::string ErrorLineOf(std::string_view message, MessageBytes bytes) {
  const int capture = memfd_create("stderr", 0);
  const int saved = dup(STDERR_FILENO);
  dup2(capture, STDERR_FILENO);
  SetReportedName("probe");
  WriteErrorLine(message, bytes);
  dup2(saved, STDERR_FILENO);
  close(saved);
  std::string written(4096, '\0');
  const ssize_t n = pread(capture, written.data(), written.size(), 0);
  close(capture);
  written.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return written;
}

TEST(ErrorReport, ControlBytesAreWrittenAsHexInEveryBuild) {
  EXPECT_EQ(ErrorLineOf("a\x1b[2Jb\n\x7f", MessageBytes::AsTheyAre),
            "probe: a\\x1B[2Jb\\x0A\\x7F\n");
  EXPECT_EQ(ErrorLineOf("tab\there", MessageBytes::Cp866), "probe: tab\\x09here\n");
}

// Quoted file bytes go out unconverted. In a UTF-8 build what is not a well-formed character
// (a stray CP866 byte, a cut sequence) and the C1 controls are written as \xNN, so that stderr
// stays UTF-8 the terminal shows; in a CP866 build every byte above 0x7F is a character.
TEST(ErrorReport, QuotedBytesStayAsTheyAreWhereTheTerminalShowsThem) {
  const std::string privet = "\xD0\x9F\xD1\x80\xD0\xB8";  // "При" in UTF-8
  const std::string stray =
      "30000\x83"
      "00";
  const std::string c1 = "x\xC2\x9By";
  const std::string cut = "z\xD0";
  if (TerminalIsUtf8()) {
    EXPECT_EQ(ErrorLineOf(privet, MessageBytes::AsTheyAre), "probe: " + privet + "\n");
    EXPECT_EQ(ErrorLineOf(stray, MessageBytes::AsTheyAre), "probe: 30000\\x8300\n");
    EXPECT_EQ(ErrorLineOf(c1, MessageBytes::AsTheyAre), "probe: x\\xC2\\x9By\n");
    EXPECT_EQ(ErrorLineOf(cut, MessageBytes::AsTheyAre), "probe: z\\xD0\n");
  } else {
    for (const std::string& text : {privet, stray, c1, cut}) {
      EXPECT_EQ(ErrorLineOf(text, MessageBytes::AsTheyAre), "probe: " + text + "\n");
    }
  }
}

}  // namespace
}  // namespace kit
