// The values typed on rfstage's command line, run as a process: a number is a plain decimal
// with one optional sign and exponent, an option given with an empty value is refused, and a
// whole-number input takes only whole numbers a single holds exactly. A refusal is one line
// naming the option, status 2 and no rows; a value taken shows in its column as typed.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "rfstage/tests/csv_reader.h"
#include "rfstage/tests/run_process.h"

namespace rfstage {
namespace {

using testing::Ran;
using testing::RunProcess;

const std::string kDoubler = std::string(RFSTAGE_SOURCE_DIR) + "/examples/doubler/INPUTP.PAR";

/// The subcommand and the options that every case of it has.
enum class Base {
  kFreq,     ///< mwstage of record 11 at 10 W; the case gives --freq
  kMwstage,  ///< mwstage of record 11 at 400 MHz; the case gives --power and the rest
  kHfstage,  ///< hfstage of record 1 at 30 MHz and 50 W; the case gives the rest
  kMwmult,   ///< mwmult of the doubler's parameter file
};

std::vector<std::string> ArgumentsOf(Base base) {
  switch (base) {
    case Base::kFreq: return {"mwstage", "--transistor", "11", "--power", "10"};
    case Base::kMwstage: return {"mwstage", "--transistor", "11", "--freq", "4e8"};
    case Base::kHfstage: return {"hfstage", "--transistor", "1", "--freq", "3e7", "--power", "50"};
    case Base::kMwmult: return {"mwmult", "--file", kDoubler, "--format", "csv"};
  }
  return {};
}

/// One command line and what it gives.
struct ValueCase {
  const char* name;               ///< what the case shows
  Base base;                      ///< the subcommand and its fixed options
  std::vector<std::string> args;  ///< the options of the case
  std::string column;             ///< empty: refused, `shows` is stderr; else the column read
  std::string shows;              ///< stderr of a refusal, or the column's cells joined by ","
};

/// A case shown by its name in a failure.
void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }

std::string NotANumber(const std::string& option, const std::string& text) {
  return "rfstage: " + option + ": \"" + text + "\" is not a number\n";
}

std::string NoValue(const std::string& option) {
  return "rfstage: " + option + ": no value given\n";
}

std::string BeyondWhole(const std::string& text) {
  return "rfstage: --set N: \"" + text + "\" is not a whole number from -16777216 to 16777216\n";
}

std::string Fraction(const std::string& text) {
  return "rfstage: --set N: \"" + text + "\" is not a whole number\n";
}

using B = Base;
// clang-format off
const ValueCase kCases[] = {
    // One sign, digits with one point, one exponent: nothing else is a number.
    {"two_signs", B::kFreq, {"--freq", "+-1"}, "", NotANumber("--freq", "+-1")},
    {"two_plus_signs", B::kFreq, {"--freq", "++1"}, "", NotANumber("--freq", "++1")},
    {"minus_plus", B::kFreq, {"--freq", "-+1"}, "", NotANumber("--freq", "-+1")},
    {"two_signs_in_a_list", B::kMwstage, {"--power", "1,+-2"}, "", NotANumber("--power", "+-2")},
    {"two_signs_at_a_range_end", B::kFreq, {"--freq", "1e8:+-1e9:3"}, "",
     NotANumber("--freq", "+-1e9")},
    {"two_signs_in_the_exponent", B::kFreq, {"--freq", "4e+-8"}, "",
     NotANumber("--freq", "4e+-8")},
    {"an_exponent_without_digits", B::kFreq, {"--freq", "1e"}, "", NotANumber("--freq", "1e")},
    {"hexadecimal", B::kFreq, {"--freq", "0x1p3"}, "", NotANumber("--freq", "0x1p3")},
    {"a_blank_before", B::kFreq, {"--freq", " 1"}, "", NotANumber("--freq", " 1")},
    {"a_blank_after", B::kFreq, {"--freq", "1 "}, "", NotANumber("--freq", "1 ")},
    {"infinity", B::kFreq, {"--freq", "inf"}, "", NotANumber("--freq", "inf")},
    {"not_a_number", B::kFreq, {"--freq", "nan"}, "", NotANumber("--freq", "nan")},
    {"a_point_alone", B::kFreq, {"--freq", "."}, "", NotANumber("--freq", ".")},
    {"two_signs_in_the_count", B::kFreq, {"--freq", "1e8:1e9:+-3"}, "",
     "rfstage: --freq: the number of points \"+-3\" is not a whole number\n"},
    {"a_plus_sign", B::kFreq, {"--freq", "+4e8"}, "F_Hz", "4e+08"},
    {"a_point_first", B::kFreq, {"--freq", ".5e9"}, "F_Hz", "5e+08"},
    {"a_point_last", B::kMwstage, {"--power", "10."}, "P1_W", "10"},
    // An option given with an empty value is refused, not taken as not given.
    {"empty_freq", B::kFreq, {"--freq", ""}, "", NoValue("--freq")},
    {"empty_power", B::kMwstage, {"--power", ""}, "", NoValue("--power")},
    {"empty_supply", B::kMwstage, {"--power", "10", "--supply", ""}, "", NoValue("--supply")},
    {"empty_supply_after_equals", B::kMwstage, {"--power", "10", "--supply=", "--format", "csv"},
     "", NoValue("--supply")},
    {"empty_bias_after_equals_then_a_number", B::kMwstage, {"--power", "10", "--bias=", "5"}, "",
     NoValue("--bias")},
    {"empty_bias", B::kMwstage, {"--power", "10", "--bias", ""}, "", NoValue("--bias")},
    {"empty_angle", B::kHfstage, {"--angle", ""}, "", NoValue("--angle")},
    {"empty_hf_supply", B::kHfstage, {"--angle", "90", "--supply", ""}, "", NoValue("--supply")},
    {"empty_capacitance", B::kHfstage, {"--angle", "90", "--capacitance", ""}, "",
     NoValue("--capacitance")},
    {"empty_amplitude", B::kMwmult, {"--amplitude", ""}, "", NoValue("--amplitude")},
    {"empty_set", B::kMwmult, {"--set", "N="}, "", NoValue("--set N")},
    // A whole-number input: every whole number up to 2^24 is held exactly, none beyond.
    {"the_largest_int", B::kMwmult, {"--set", "N=2147483647"}, "", BeyondWhole("2147483647")},
    {"beyond_the_largest_int", B::kMwmult, {"--set", "N=2147483648"}, "",
     BeyondWhole("2147483648")},
    {"ten_to_the_ten", B::kMwmult, {"--set", "N=1e10"}, "", BeyondWhole("1e10")},
    {"minus_ten_to_the_ten", B::kMwmult, {"--set", "N=-1e10"}, "", BeyondWhole("-1e10")},
    {"one_past_two_to_the_24", B::kMwmult, {"--set", "N=16777217"}, "", BeyondWhole("16777217")},
    {"beyond_at_a_range_end", B::kMwmult, {"--set", "N=1:1e10:3"}, "", BeyondWhole("1e10")},
    {"a_fraction", B::kMwmult, {"--set", "N=2.5"}, "", Fraction("2.5")},
    {"a_fraction_a_single_rounds_away", B::kMwmult, {"--set", "N=2.00000001"}, "",
     Fraction("2.00000001")},
    {"a_fraction_in_a_list", B::kMwmult, {"--set", "N=2,2.5"}, "", Fraction("2.5")},
    {"a_fraction_inside_a_range", B::kMwmult, {"--set", "N=1:4:3"}, "",
     "rfstage: --set N: point 2 of the range, 2.5, is not a whole number\n"},
    {"a_tiny_fraction", B::kMwmult, {"--set", "N=1e-99999999999999999999"}, "",
     Fraction("1e-99999999999999999999")},
    {"a_huge_exponent", B::kMwmult, {"--set", "N=1e99999999999999999999"}, "",
     BeyondWhole("1e99999999999999999999")},
    {"zeros_around_the_digits", B::kMwmult, {"--set", "N=0003,30000000000000000000000e-22"}, "N",
     "3,3"},
    {"two_to_the_24", B::kMwmult, {"--set", "N=16777216"}, "N", "16777216"},
    {"minus_two_to_the_24", B::kMwmult, {"--set", "N=-16777216"}, "N", "-16777216"},
    {"whole_with_a_point_or_an_exponent", B::kMwmult, {"--set", "N=3.0,2e0,1.5e1"}, "N",
     "3,2,15"},
    {"a_logarithmic_range_of_whole_numbers", B::kMwmult, {"--set", "N=1:1e3:4:log"}, "N",
     "1,10,100,1000"},
};
// clang-format on

/// The cells of `column` in the CSV rows, joined by ","; a note when they cannot be read.
std::string ColumnOf(const std::string& csv, const std::string& column) {
  const auto records = testing::ReadCsv(csv);
  if (!records || records->empty()) return "(no CSV)";
  const std::vector<std::string>& header = records->front();
  const auto at = std::find(header.begin(), header.end(), column);
  if (at == header.end()) return "(no column " + column + ")";
  const auto index = static_cast<std::size_t>(at - header.begin());
  std::string cells;
  for (std::size_t i = 1; i < records->size(); ++i) {
    if (i > 1) cells += ",";
    cells += index < (*records)[i].size() ? (*records)[i][index] : "(short row)";
  }
  return cells;
}

class ValuesTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ValuesTest, ARefusalIsOneLineAndStatusTwoAndATakenValueShowsInItsColumn) {
  const ValueCase& c = GetParam();
  std::vector<std::string> args = ArgumentsOf(c.base);
  args.insert(args.begin(), RFSTAGE_BINARY);
  args.insert(args.end(), c.args.begin(), c.args.end());
  const Ran ran = RunProcess(args);
  if (c.column.empty()) {
    EXPECT_EQ(ran.status, 2) << ran.err;
    EXPECT_EQ(ran.err, c.shows);
    EXPECT_EQ(ran.out, "");
  } else {
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.err, "");
    EXPECT_EQ(ColumnOf(ran.out, c.column), c.shows);
  }
}

INSTANTIATE_TEST_SUITE_P(Rfstage, ValuesTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ValueCase>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
}  // namespace rfstage
