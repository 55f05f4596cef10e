#include "mwmult/number_fields.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <ostream>

using mwmult::DialogueField;
using mwmult::IntegerField;
using mwmult::RealField;

namespace {

struct FieldCase {
  float value;
  const char* shown;
};

void PrintTo(const FieldCase& c, std::ostream* os) {
  *os << std::setprecision(9) << c.value << " shows as [" << c.shown << "]";
}

class RealFieldTest : public testing::TestWithParam<FieldCase> {};

TEST_P(RealFieldTest, ShowsThreeSignificantDigits) {
  EXPECT_EQ(RealField(GetParam().value), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, RealFieldTest,
    testing::Values(FieldCase{5.0f, "     5.00    "}, FieldCase{0.5f, "     .500    "},
                    FieldCase{0.0f, "     .000    "}, FieldCase{-0.0f, "     .000    "},
                    FieldCase{1.25f, "     1.25    "}, FieldCase{12.34f, "     12.3    "},
                    FieldCase{123.4f, "     123.    "}, FieldCase{26.15f, "     26.1    "},
                    FieldCase{999.0f, "     999.    "}, FieldCase{1000.0f, "     .100E+04"},
                    FieldCase{999.7f, "    1000.    "}, FieldCase{0.09996f, "     .100E+00"},
                    FieldCase{2e9f, "     .200E+10"}, FieldCase{0.0015f, "     .150E-02"},
                    FieldCase{-4.5e-5f, "    -.450E-04"}, FieldCase{2.5e-4f, "     .250E-03"},
                    FieldCase{-0.5f, "    -.500    "}, FieldCase{0.1f, "     .100    "},
                    FieldCase{-123.45f, "    -123.    "},
                    // 0.1255 is stored as 0.12549999..., below the half.
                    FieldCase{0.1255f, "     .125    "}, FieldCase{1.4e-45f, "     .140E-44"},
                    FieldCase{3.4028235e38f, "     .340E+39"}));

TEST(RealFieldTest, RoundsTheExactStoredValueHalvesAwayFromZero) {
  // 0.125 is stored exactly: its half goes up; 2.675 is stored just below and goes down.
  EXPECT_EQ(RealField(0.125f), "     .125    ");
  EXPECT_EQ(RealField(1.125f), "     1.13    ");
  EXPECT_EQ(RealField(-1.125f), "    -1.13    ");
  EXPECT_EQ(RealField(2.675f), "     2.67    ");
}

TEST(IntegerFieldTest, RightJustifiesInThreeColumns) {
  EXPECT_EQ(IntegerField(2), "  2");
  EXPECT_EQ(IntegerField(0), "  0");
  EXPECT_EQ(IntegerField(-12), "-12");
  EXPECT_EQ(IntegerField(999), "999");
  EXPECT_EQ(IntegerField(1000), "***");
  EXPECT_EQ(IntegerField(-100), "***");
}

class DialogueFieldTest : public testing::TestWithParam<FieldCase> {};

TEST_P(DialogueFieldTest, ShowsSevenSignificantDigits) {
  EXPECT_EQ(DialogueField(GetParam().value), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, DialogueFieldTest,
    testing::Values(FieldCase{1.5f, "       1.500000"}, FieldCase{12345.67f, "   12345.670000"},
                    FieldCase{0.5f, "   5.000000E-01"}, FieldCase{0.0f, "   0.000000E+00"},
                    FieldCase{-1.5f, "      -1.500000"}, FieldCase{9999999.0f, " 9999999.000000"},
                    FieldCase{1e7f, "   1.000000E+07"}, FieldCase{12345678.0f, "   1.234568E+07"},
                    FieldCase{-0.382431f, "  -3.824310E-01"}, FieldCase{1.0f, "       1.000000"},
                    FieldCase{0.99999994f, "   9.999999E-01"},
                    // 0.01 is stored as 0.0099999997...: the rounding carries.
                    FieldCase{0.01f, "   1.000000E-02"}, FieldCase{3.1415927f, "       3.141593"}));

}  // namespace
