#include "mwmult/parameter_reader.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using mwmult::FileFault;
using mwmult::ParameterSet;
using mwmult::ReadParameterGroup;

namespace {

/// Reads a text that must be accepted.
ParameterSet Accepted(const std::string& text) {
  ParameterSet values;
  const std::optional<FileFault> fault = ReadParameterGroup(text, &values);
  EXPECT_FALSE(fault.has_value()) << text << "\n  -> line " << fault->line << ": " << fault->what;
  return values;
}

TEST(ParameterReaderTest, ReadsTheExampleFileOverThreeLines) {
  const ParameterSet v = Accepted(
      "Transistor of the second stage\n"
      "&PARAMETERS PN=5, U0=28, FV=2E9, N=2, Q=90, H=30,\n"
      " U=0.7 SG=1.5 FG=3E9 C1=10E-12 C2=100E-12 RB=1 RA=0.3\n"
      " RK=2 L1=1E-9 L2=1E-9 L3=0.5E-9 IR=2 T=60 /\n");
  EXPECT_EQ(v.PN, 5.0f);
  EXPECT_EQ(v.U0, 28.0f);
  EXPECT_EQ(v.FV, 2e9f);
  EXPECT_EQ(v.N, 2);
  EXPECT_EQ(v.Q, 90.0f);
  EXPECT_EQ(v.H, 30.0f);
  EXPECT_EQ(v.U, 0.7f);
  EXPECT_EQ(v.SG, 1.5f);
  EXPECT_EQ(v.FG, 3e9f);
  EXPECT_EQ(v.C1, 10e-12f);
  EXPECT_EQ(v.C2, 100e-12f);
  EXPECT_EQ(v.RB, 1.0f);
  EXPECT_EQ(v.RA, 0.3f);
  EXPECT_EQ(v.RK, 2.0f);
  EXPECT_EQ(v.L1, 1e-9f);
  EXPECT_EQ(v.L2, 1e-9f);
  EXPECT_EQ(v.L3, 0.5e-9f);
  EXPECT_EQ(v.IR, 2.0f);
  EXPECT_EQ(v.T, 60.0f);
}

TEST(ParameterReaderTest, SeparatorsBlanksCommasAndLineEndsReadAlike) {
  for (const char* text :
       {"&PARAMETERS PN=5 U0=28 /", "&PARAMETERS PN=5,U0=28/", "&PARAMETERS\nPN=5\nU0=28\n/",
        "&PARAMETERS PN = 5,\n U0=\n28,/", "&PARAMETERS\tPN\t=\t5\tU0=28\t/",
        "&PARAMETERS PN=5\r\nU0=28\r\n/\r\n"}) {
    const ParameterSet v = Accepted(text);
    EXPECT_EQ(v.PN, 5.0f) << text;
    EXPECT_EQ(v.U0, 28.0f) << text;
  }
}

TEST(ParameterReaderTest, GroupAndNamesIgnoreCaseAndOtherGroupsAreSkipped) {
  const ParameterSet v =
      Accepted("title & more\n&OTHER PN=1 XX=3 /\n&parameters pn=5 u0=28 fv=2e9 n=3 Fg=1d9 /");
  EXPECT_EQ(v.PN, 5.0f);
  EXPECT_EQ(v.U0, 28.0f);
  EXPECT_EQ(v.FV, 2e9f);
  EXPECT_EQ(v.N, 3);
  EXPECT_EQ(v.FG, 1e9f);
}

TEST(ParameterReaderTest, LaterValuesWinAndMissingOnesStayZero) {
  const ParameterSet v = Accepted("&PARAMETERS PN=5 PN=7 /");
  EXPECT_EQ(v.PN, 7.0f);
  EXPECT_EQ(v.U0, 0.0f);
  EXPECT_EQ(v.N, 0);
}

TEST(ParameterReaderTest, NothingAfterTheSlashIsRead) {
  const ParameterSet v = Accepted("&PARAMETERS PN=5/ U0=28 XX=1");
  EXPECT_EQ(v.PN, 5.0f);
  EXPECT_EQ(v.U0, 0.0f);
}

TEST(ParameterReaderTest, ExponentFormsOfRealValues) {
  struct Case {
    const char* value;
    float expected;
  };
  for (const Case& c :
       {Case{"2E9", 2e9f}, Case{"2e+9", 2e9f}, Case{"1.5D-3", 1.5e-3f}, Case{"1.5d3", 1.5e3f},
        Case{"1.5-3", 1.5e-3f}, Case{"15+2", 1500.0f}, Case{"-.5", -0.5f}, Case{"+5.", 5.0f},
        Case{"0.7", 0.7f}, Case{"3.4028235E38", 3.4028235e38f}, Case{"1E-45", 1e-45f}}) {
    const ParameterSet v = Accepted(std::string("&PARAMETERS Q=") + c.value + " /");
    EXPECT_EQ(v.Q, c.expected) << c.value;
  }
}

TEST(ParameterReaderTest, FirstThirtyOneCharactersOfANameCount) {
  ParameterSet values;
  const std::optional<FileFault> fault =
      ReadParameterGroup("&PARAMETERS ABCDEFGHIJKLMNOPQRSTUVWXYZ01234567=1 /", &values);
  ASSERT_TRUE(fault.has_value());
  EXPECT_EQ(fault->what, "unknown name \"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234\"");
}

struct FaultCase {
  const char* text;
  int line;
  const char* what;
};

void PrintTo(const FaultCase& c, std::ostream* os) {
  *os << "[";
  for (const char* at = c.text; *at != '\0'; ++at)
    *os << (*at == '\n' ? std::string("\\n") : std::string(1, *at));
  *os << "]";
}

class ParameterFaultTest : public testing::TestWithParam<FaultCase> {};

TEST_P(ParameterFaultTest, NamesTheLineAndTheFault) {
  ParameterSet values;
  const std::optional<FileFault> fault = ReadParameterGroup(GetParam().text, &values);
  ASSERT_TRUE(fault.has_value()) << GetParam().text;
  EXPECT_EQ(fault->line, GetParam().line);
  EXPECT_EQ(fault->what, GetParam().what);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ParameterFaultTest,
    testing::Values(
        FaultCase{"", 1, "no group &PARAMETERS in the file"},
        FaultCase{"only a title\nand more\n", 2, "no group &PARAMETERS in the file"},
        FaultCase{"&OTHER PN=5 /\n", 1, "no group &PARAMETERS in the file"},
        FaultCase{"&PARAMETERS PN=5\nU0=28\n", 2,
                  "the file ends before the \"/\" that closes the group &PARAMETERS"},
        FaultCase{"&PARAMETERS PN", 1,
                  "the file ends before the \"/\" that closes the group &PARAMETERS"},
        FaultCase{"&PARAMETERS PN=", 1,
                  "the file ends before the \"/\" that closes the group &PARAMETERS"},
        FaultCase{"&PARAMETERS PN=5 , U0=28 /", 1, "unknown name \",\""},
        FaultCase{"&PARAMETERS PN=5\n&END\n", 2, "unknown name \"&END\""},
        FaultCase{"&PARAMETERS\n PN=5\n XX=1 /", 3, "unknown name \"XX\""},
        FaultCase{"&PARAMETERS =5 /", 1, "a name is missing before \"=\""},
        FaultCase{"&PARAMETERS PN 5 /", 1, "\"PN\" is followed by \"5\" instead of \"=\""},
        FaultCase{"&PARAMETERS PN/", 1, "\"PN\" is followed by \"/\" instead of \"=\""},
        FaultCase{"&PARAMETERS PN(1)=5 /", 1, "\"PN\" has no subscripts"},
        FaultCase{"&PARAMETERS PN=,U0=28 /", 1, "no value after \"PN=\""},
        FaultCase{"&PARAMETERS PN= /", 1, "no value after \"PN=\""},
        FaultCase{"&PARAMETERS N=2.0 /", 1, "the value \"2.0\" of N is not a whole number"},
        FaultCase{"&PARAMETERS N=2E0 /", 1, "the value \"2E0\" of N is not a whole number"},
        FaultCase{"&PARAMETERS N=2147483648 /", 1,
                  "the value \"2147483648\" of N is outside the 32-bit integer range"},
        FaultCase{"&PARAMETERS\n\nU0=abc /", 3, "the value \"abc\" of U0 is not a number"},
        FaultCase{"&PARAMETERS PN=3*5 /", 1, "the value \"3*5\" of PN is not a number"},
        FaultCase{"&PARAMETERS PN=5E /", 1, "the value \"5E\" of PN is not a number"},
        FaultCase{"&PARAMETERS PN=. /", 1, "the value \".\" of PN is not a number"},
        FaultCase{"&PARAMETERS PN=1.5.2 /", 1, "the value \"1.5.2\" of PN is not a number"},
        FaultCase{"&PARAMETERS PN=1E39 /", 1,
                  "the value \"1E39\" of PN is outside the single-precision range"},
        FaultCase{"&PARAMETERS PN=-1E-60 /", 1,
                  "the value \"-1E-60\" of PN is outside the single-precision range"}));

TEST(ParameterReaderTest, ValuesOfAtMostAHundredCharacters) {
  const std::string hundred = "1." + std::string(98, '0');
  EXPECT_EQ(Accepted("&PARAMETERS PN=" + hundred + " /").PN, 1.0f);
  ParameterSet values;
  const std::optional<FileFault> fault =
      ReadParameterGroup("&PARAMETERS PN=" + hundred + "0 /", &values);
  ASSERT_TRUE(fault.has_value());
  EXPECT_EQ(fault->what, "the value of PN is longer than 100 characters");
}

TEST(ParameterReaderTest, WholeValuesOfN) {
  EXPECT_EQ(Accepted("&PARAMETERS N=-3 /").N, -3);
  EXPECT_EQ(Accepted("&PARAMETERS N=+2 /").N, 2);
  EXPECT_EQ(Accepted("&PARAMETERS N=2147483647 /").N, 2147483647);
  EXPECT_EQ(Accepted("&PARAMETERS N=-2147483648 /").N, -2147483647 - 1);
}

}  // namespace
