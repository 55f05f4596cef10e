// The parts of rfstage on their own: numbers, values and grids, writers, the parts file,
// the choice of transistors.
#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "rfstage/hfstage_sweep.h"
#include "rfstage/mwstage_sweep.h"
#include "rfstage/number_text.h"
#include "rfstage/parts_file.h"
#include "rfstage/sweep.h"
#include "rfstage/tests/csv_reader.h"
#include "rfstage/transistor_choice.h"
#include "rfstage/writers.h"

namespace rfstage {
namespace {

// The fault is compared in every case, the value just where kNone is expected, so the zeros beside
// the refused texts are not read. Underflow is a fault like overflow: 1e-50 would round to zero
// and is refused as kBeyondSingle.
TEST(NumberText, ReadsTheNearestSingleAndRefusesWhatIsNotOne) {
  struct Case {
    const char* text;
    NumberFault fault;
    float value;
  } cases[] = {
      {"4e8", NumberFault::kNone, 4e8f},
      {"+12.6", NumberFault::kNone, 12.6f},
      {"-0.5", NumberFault::kNone, -0.5f},
      {"3.4028235e38", NumberFault::kNone, std::numeric_limits<float>::max()},
      {"1e39", NumberFault::kBeyondSingle, 0},
      {"-1e39", NumberFault::kBeyondSingle, 0},
      {"1e-50", NumberFault::kBeyondSingle, 0},
      {"inf", NumberFault::kMalformed, 0},
      {"nan", NumberFault::kMalformed, 0},
      {"", NumberFault::kMalformed, 0},
      {"4e8x", NumberFault::kMalformed, 0},
      {"0x10", NumberFault::kMalformed, 0},
      {"++1", NumberFault::kMalformed, 0},
  };
  for (const Case& c : cases) {
    const ParsedSingle parsed = ParseSingle(c.text);
    EXPECT_EQ(parsed.fault, c.fault) << c.text;
    if (c.fault == NumberFault::kNone) {
      // Exact equality is meant: 3.4028235e38 has to give max() itself and not a neighbour.
      EXPECT_EQ(parsed.value, c.value) << c.text;
    }
  }
}

TEST(NumberText, WritesTheShortestTextThatReadsBack) {
  // 3.1415927f and 3.141593f are neighbouring singles about 2.4e-7 apart, so the first needs its
  // eighth digit to be told from the second. 1e-45f is the smallest subnormal and must come back
  // as itself, not as zero.
  for (const float x : {0.1f, 1.0f / 3.0f, 4e8f, 3.1415927f, 3.141593f, -2.5e-12f, 1e-45f,
                        std::numeric_limits<float>::max()}) {
    const std::string text = SingleText(x);
    EXPECT_EQ(ParseSingle(text).value, x) << text;
  }
  EXPECT_EQ(SingleText(0.1f), "0.1");
  EXPECT_EQ(SingleText(3.1415927f), "3.1415927");
  EXPECT_EQ(SingleText(3.141593f), "3.141593");
}

// A range is first:last:count, with an optional fourth part log. The count includes both ends, so
// 1:3:3 gives 1, 2, 3, and 1:100:3:log multiplies by 10 at each step. One point is taken when both
// ends are equal (5:5:1) and refused when they differ (1:2:1). A logarithmic range refuses 0 and
// -1 as its start, which have no logarithm.
TEST(Values, RangesListsAndTheirRefusals) {
  struct Case {
    const char* text;
    bool good;
    std::vector<float> expected;  // all values of a good one
  } cases[] = {
      {"10", true, {10}},
      {"1:3:3", true, {1, 2, 3}},
      {"3:1:3", true, {3, 2, 1}},
      {"1e8:1e9:19", true, {}},
      {"1:100:3:log", true, {1, 10, 100}},
      {"0.5,2,7", true, {0.5f, 2, 7}},
      {"5:5:1", true, {5}},
      {"1:2:0", false, {}},
      {"1:2:10000001", false, {}},
      {"1:2:-4", false, {}},
      {"1:2:2.5", false, {}},
      {"1:2", false, {}},
      {"1:2:3:lin", false, {}},
      {"0:10:3:log", false, {}},
      {"-1:10:3:log", false, {}},
      {"1,,2", false, {}},
      {"1,2:3:4", false, {}},
      {"1e39:2:3", false, {}},
      {"1:2:1", false, {}},
      {"", false, {}},
  };
  for (const Case& c : cases) {
    const ParsedValues parsed = ParseValues(c.text);
    EXPECT_EQ(parsed.reason.empty(), c.good) << c.text << ": " << parsed.reason;
    // The good case without an expected list, 1e8:1e9:19, stops here and is checked point by point
    // below the loop. Refused cases stop here too, before front() is called on values they need
    // not have.
    if (!c.good || c.expected.empty()) continue;
    ASSERT_EQ(parsed.values.front().size(), c.expected.size()) << c.text;
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      // The comparison allows four units in the last place, which leaves room for the rounding of
      // computed points such as the 10 in 1:100:3:log.
      EXPECT_FLOAT_EQ(parsed.values.front().at(i), c.expected[i]) << c.text << " #" << i;
    }
  }
  // Nineteen points make eighteen steps of (1e9 - 1e8) / 18 = 5e7, so the second point is 1.5e8.
  // The ends are compared exactly: the last point must not drift off the typed 1e9.
  const Values sweep = ParseValues("1e8:1e9:19").values.front();
  ASSERT_EQ(sweep.size(), 19u);
  EXPECT_EQ(sweep.at(0), 1e8f);
  EXPECT_EQ(sweep.at(1), 1.5e8f);
  EXPECT_EQ(sweep.at(18), 1e9f);
  // Ten million points are still accepted, while the table above has 10000001 refused. The last
  // index is one less than the count and must give exactly 1.
  const Values huge = ParseValues("0:1:10000000").values.front();
  EXPECT_EQ(huge.size(), 10'000'000u);
  EXPECT_EQ(huge.at(9'999'999), 1.0f);
}

TEST(Grid, VisitsEveryCombinationWithTheLastFastest) {
  const Grid grid({2, 3});
  EXPECT_EQ(grid.size(), 6u);
  // Next advances the index in place and returns false after the last combination, so the walk
  // starts from all zeros and needs a do-while to record {0, 0} before the first step.
  std::vector<std::size_t> index(2, 0);
  std::vector<std::pair<std::size_t, std::size_t>> seen;
  do {
    seen.emplace_back(index[0], index[1]);
  } while (grid.Next(&index));
  const std::vector<std::pair<std::size_t, std::size_t>> expected = {{0, 0}, {0, 1}, {0, 2},
                                                                     {1, 0}, {1, 1}, {1, 2}};
  EXPECT_EQ(seen, expected);
  std::vector<std::size_t> at;
  // IndexOf goes straight to a position of the same walk: 4 = 1 * 3 + 1, hence {1, 1}, the fifth
  // entry above. The vector goes in empty and gets its size from the call.
  grid.IndexOf(4, &at);
  EXPECT_EQ(at, (std::vector<std::size_t>{1, 1}));
}

// Writes rows with texts that need quoting through a writer into a string.
std::string Written(Format format, const std::vector<Column>& columns,
                    const std::vector<Row>& rows) {
  // open_memstream fills buffer and size, which hold the final text only after a flush or close.
  // Hence the order below: Finish, then fclose, then the copy into a string.
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&buffer, &size);
  auto writer = MakeWriter(format, columns, out);
  for (const Row& row : rows) writer->Write(row);
  writer->Finish();
  std::fclose(out);
  std::string text(buffer, size);
  // The stream's memory comes from malloc and belongs to the caller, so it is freed once text has
  // its own copy.
  std::free(buffer);
  return text;
}

// The third member lists other names of a column, such as gain for KP. The cells of kRows stand in
// this column order, and the kind tells which type a cell holds: string, float, int64_t or bool,
// with std::monostate for an empty cell of any kind.
const std::vector<Column> kColumns = {{"name", ColumnKind::kText, {}},
                                      {"KP", ColumnKind::kNumber, {"gain"}},
                                      {"error", ColumnKind::kWhole, {}},
                                      {"U0_raised", ColumnKind::kFlag, {}}};
// clang-format off
const std::vector<Row> kRows = {
    {std::string("11-2Т934Б"), 2.533774f, std::monostate{}, false},
    {std::string("САМОВОЗБУЖДЕНИЕ, RST=1.5; \"x\"\nnext"), 0.1f, std::int64_t{11}, true},
    {std::monostate{}, std::monostate{}, std::monostate{}, std::monostate{}},
};
// clang-format on

TEST(Writers, CsvReadsBackWithAQuotingReader) {
  const std::string text = Written(Format::kCsv, kColumns, kRows);
  const auto records = testing::ReadCsv(text);
  ASSERT_TRUE(records.has_value()) << text;
  // One header and three rows. The line break inside the second name must stay within its quoted
  // field, or there would be more records.
  ASSERT_EQ(records->size(), 4u);
  EXPECT_EQ((*records)[0], (std::vector<std::string>{"name", "KP", "error", "U0_raised"}));
  EXPECT_EQ((*records)[1], (std::vector<std::string>{"11-2Т934Б", "2.533774", "", "no"}));
  EXPECT_EQ((*records)[2][0], "САМОВОЗБУЖДЕНИЕ, RST=1.5; \"x\"\nnext");
  EXPECT_EQ((*records)[2][2], "11");
  EXPECT_EQ((*records)[3], (std::vector<std::string>{"", "", "", ""}));
  EXPECT_NE(text.find("\r\n"), std::string::npos);
}

TEST(Writers, JsonAndJsonLinesParseWithTheStoredSingles) {
  const nlohmann::json array = nlohmann::json::parse(Written(Format::kJson, kColumns, kRows));
  ASSERT_TRUE(array.is_array());
  ASSERT_EQ(array.size(), 3u);
  EXPECT_EQ(array[0]["name"], "11-2Т934Б");
  // The number is parsed as a double and narrowed, and must land on the very single that was
  // stored, so the writer may not drop a digit that matters.
  EXPECT_EQ(array[0]["KP"].get<float>(), 2.533774f);
  // An empty cell is null here, where CSV has an empty field.
  EXPECT_TRUE(array[0]["error"].is_null());
  EXPECT_EQ(array[1]["U0_raised"], true);
  EXPECT_EQ(array[1]["error"], 11);
  EXPECT_EQ(array[1]["name"], "САМОВОЗБУЖДЕНИЕ, RST=1.5; \"x\"\nnext");
  EXPECT_TRUE(nlohmann::json::parse(Written(Format::kJson, kColumns, {})).empty());

  const std::string lines = Written(Format::kJsonl, kColumns, kRows);
  std::size_t count = 0;
  // Each object ends with a line feed, the last one too, and the loop steps from one to the next.
  // The line feed inside the second name must be written as an escape, or it would split the
  // object and the parse would throw.
  for (std::size_t start = 0; start < lines.size();) {
    const std::size_t end = lines.find('\n', start);
    const nlohmann::json object = nlohmann::json::parse(lines.substr(start, end - start));
    EXPECT_TRUE(object.is_object());
    ++count;
    start = end + 1;
  }
  EXPECT_EQ(count, 3u);
}

// The text column is 12 characters wide, the number 14 and the whole number 6, with two blanks
// between columns, so KP ends at character 12 + 2 + 14 = 28. The flag starts on the left under its
// header.
TEST(Writers, TableAlignsNumbersOnTheRight) {
  const std::string text = Written(Format::kTable, kColumns, {kRows[0]});
  EXPECT_EQ(text,
            "name                      KP   error  U0_raised\n"
            "11-2Т934Б           2.533774          no\n");
}

// Every kind of cell in the table: texts on the left padded to the column's width (in
// characters, not bytes), numbers and whole numbers on the right, a cell wider than its
// column not cut, empty cells as blanks, the blanks at the end of a line taken off, the
// control characters of a text escaped.
TEST(Writers, TablePadsEveryKindOfCellAndEndsLinesWithoutBlanks) {
  // Some cells are chosen for their width: -1.1754944e-38 fills the 14 characters of a number
  // exactly, while the 21 of the long name and the 8 of -1234567 overflow 12 and 6 and push the
  // rest of their line to the right.
  const std::vector<Column> columns = {{"name", ColumnKind::kText, {}},
                                       {"KP", ColumnKind::kNumber, {}},
                                       {"n", ColumnKind::kWhole, {}},
                                       {"ok", ColumnKind::kFlag, {}},
                                       {"note", ColumnKind::kText, {}}};
  // clang-format off
  const std::vector<Row> rows = {
      {std::string("Т934"), 1.5f, std::int64_t{42}, true, std::string("end  ")},
      {std::monostate{}, std::monostate{}, std::monostate{}, false, std::string()},
      {std::string("a-very-long-name-here"), -1.1754944e-38f, std::int64_t{-1234567}, false,
       std::string("x\ty")},
      {std::string("Т934"), 1.5f, std::int64_t{42}, true, std::string("end  ")},
  };
  // clang-format on
  const std::string first = "Т934                     1.5      42  yes  end\n";
  // The 38 blanks before "no" are 12 + 2 + 14 for name and KP, 2 + 6 for n and 2 before ok. The
  // first row is repeated at the end to show that an overlong row does not widen the columns for
  // the rows after it.
  EXPECT_EQ(Written(Format::kTable, columns, rows),
            "name                      KP       n  ok   note\n" + first + std::string(38, ' ') +
                "no\n"
                "a-very-long-name-here  -1.1754944e-38  -1234567  no   x\\ty\n" +
                first);
}

// ChooseTransistors gives positions in the list, counted from 0, so catalogue number 11 gives 10.
// A part name matches with or without its leading number, in capitals or small letters, and with a
// Latin T for the Cyrillic one.
TEST(TransistorChoice, NumbersNamesLookalikesListsAndAll) {
  std::vector<Choosable> list;
  for (const MwTransistor& t : MwstageTransistors({})) list.push_back(t.id);
  // The added part takes position 18, after the 18 catalogue records. Its number is 0, which is
  // refused when typed, so it is reached by name or by "all"; 19 is refused though the list has 19
  // entries.
  list.push_back({0, "KT-X"});
  struct Case {
    const char* text;
    std::vector<std::size_t> chosen;  // empty: refused
  } cases[] = {
      {"11", {10}},     {"11-2Т934Б", {10}}, {"2Т934Б", {10}},  {"2T934Б", {10}},  // Latin T
      {"2т934б", {10}},                                                            // small letters
      {"KT-X", {18}},   {"kt-x", {18}},      {"1,11", {0, 10}}, {"19", {}},
      {"0", {}},        {"2Т999А", {}},      {"X", {}},  // a part's name is matched whole
  };
  for (const Case& c : cases) {
    std::vector<std::size_t> chosen;
    std::string error;
    const bool good = ChooseTransistors(c.text, list, &chosen, &error);
    EXPECT_EQ(good, !c.chosen.empty()) << c.text << ": " << error;
    if (good) {
      EXPECT_EQ(chosen, c.chosen) << c.text;
    }
    if (!good) {
      // rfind with position 0 looks at the start alone, so this tests that the message begins with
      // the option's name.
      EXPECT_EQ(error.rfind("--transistor: ", 0), 0u) << error;
    }
  }
  std::vector<std::size_t> all;
  std::string error;
  ASSERT_TRUE(ChooseTransistors("all", list, &all, &error));
  EXPECT_EQ(all.size(), 19u);
}

// A complete [[mwstage]] record with one line changed by the case.
std::string MwPart(const std::string& change_from, const std::string& change_to) {
  std::string text =
      "# my parts\n"
      "[[mwstage]]\n"
      "name = \"KT-X\"\n"
      "F1_Hz = 1e9\nR1_Ohm = 3\nR2_Ohm = 3\nR3_Ohm = 0.1\nC1_F = 12e-12\nC2_F = 4e-12\n"
      "C3_F = 110e-12\nL1_H = 1.2e-9\nL2_H = 3.1e-9\nL3_H = 2.5e-9\nH = 80\nT_C = 160\n"
      "U1_V = 60\nU2_V = 4\nP2_W = 14\nS1_S = 0.3\nF2_Hz = 4e8\nK1 = 5.5\nP3_W = 12\n"
      "U0_V = 28\nscheme = 2\n";
  if (!change_from.empty()) {
    // The first match is replaced. A change_from that does not occur gives npos, and replace then
    // throws std::out_of_range, so a misspelt case cannot pass as an unchanged record.
    const std::size_t at = text.find(change_from);
    text.replace(at, change_from.size(), change_to);
  }
  return text;
}

TEST(PartsFile, EveryFaultIsOneLineWithFileLineAndField) {
  // The caller passes in the names already in use; a part called 11-2Т934Б is refused through this
  // list. A name made of digits, such as 12, is refused without being on it.
  const std::vector<std::string> reserved = {"all", "11-2Т934Б"};
  struct Case {
    std::string text;
    const char* error;  // empty: read
  } cases[] = {
      {MwPart("", ""), ""},
      {MwPart("C1_F = 12e-12\n", ""), "p.toml:2: field C1_F of \"KT-X\": missing"},
      {MwPart("C1_F = 12e-12", "C1_F = \"12 pF\""),
       "p.toml:8: field C1_F of \"KT-X\": not a number"},
      {MwPart("H = 80", "H = -80"), "p.toml:14: field H of \"KT-X\": out of range: must be 0 to"},
      {MwPart("scheme = 2", "scheme = 3"),
       "p.toml:24: field scheme of \"KT-X\": out of range: must be 1 to 2, not 3"},
      {MwPart("scheme = 2", "scheme = 1.5"),
       "p.toml:24: field scheme of \"KT-X\": out of range: must be a whole number"},
      {MwPart("F1_Hz = 1e9", "F1_Hz = 1e39"),
       "p.toml:4: field F1_Hz of \"KT-X\": out of range: beyond the single-precision range"},
      {MwPart("K1 = 5.5", "K2 = 5.5"), "p.toml:21: field K2 of \"KT-X\": unknown field"},
      {MwPart("name = \"KT-X\"", "name = \"11-2Т934Б\""),
       "p.toml:3: the name \"11-2Т934Б\" is taken"},
      {MwPart("name = \"KT-X\"", "name = \"12\""), "p.toml:3: the name \"12\" is a number"},
      {MwPart("name = \"KT-X\"\n", ""), "p.toml:2: a [[mwstage]] has no name"},
      {MwPart("H = 80", "H = "), "p.toml:14: "},
      {MwPart("", "") + "[other]\nx = 1\n", "p.toml:25: unknown section \"other\""},
      {MwPart("", "") + MwPart("# my parts\n", ""), "p.toml:26: the name \"KT-X\" is taken"},
  };
  for (const Case& c : cases) {
    const PartsResult result =
        ReadPartsText(c.text, "p.toml", "mwstage", MwstageFields(), reserved);
    if (std::string(c.error).empty()) {
      EXPECT_EQ(result.fault, PartsFault::kNone) << result.error;
      ASSERT_EQ(result.records.size(), 1u);
      EXPECT_EQ(result.records[0].name, "KT-X");
      // Values stand in the order of the fields with the name left out: F1, R1, R2, R3, then C1 at
      // index 4.
      EXPECT_EQ(result.records[0].values[4], 12e-12f);  // C1, rounded once from its decimal
      continue;
    }
    EXPECT_EQ(result.fault, PartsFault::kInvalid) << c.error;
    EXPECT_EQ(result.error.rfind(c.error, 0), 0u) << "got: " << result.error;
    EXPECT_EQ(result.error.find('\n'), std::string::npos) << result.error;
  }
  // A file that cannot be opened has its own fault, apart from kInvalid for a text that was read
  // and found wrong.
  const PartsResult missing =
      ReadParts("/nonexistent/parts.toml", "mwstage", MwstageFields(), reserved);
  EXPECT_EQ(missing.fault, PartsFault::kUnreadable);
}

TEST(PartsFile, AnHfstagePartBecomesAParameterSet) {
  const std::string text =
      "[[hfstage]]\nname = \"KT-Y\"\nF1_Hz = 2e8\nR3_Ohm = 0.5\nR2_Ohm = 0.01\nC0_F = 120e-12\n"
      "C1_F = 34e-12\nC_F = 285e-11\nL_H = 3e-9\nL1_H = 3e-9\nI6_A = 30\nB = 30\nI9_A = 0.5\n"
      "U0_V = 70\nU3_V = 4\nE1_V = 0.7\nP3_W = 100\nS1_S = 2.5\nF2_Hz = 3e7\nK1 = 13.4\n"
      "P4_W = 75\nE_V = 28\n";
  const PartsResult result = ReadPartsText(text, "p.toml", "hfstage", HfstageFields(), {});
  ASSERT_EQ(result.fault, PartsFault::kNone) << result.error;
  // The part read is placed after the 8 catalogue records, so it is list[8].
  const std::vector<HfTransistor> list = HfstageTransistors(result.records);
  ASSERT_EQ(list.size(), 9u);
  // The same numbers as catalogue record 1.
  const hfstage::TransistorValues& mine = list[8].numbers;
  const hfstage::TransistorValues& record = list[0].numbers;
  // Both sides are narrowed to single before they are compared. The typed 285e-11, 13.4 and 0.7
  // differ, so a mix-up among these three members would show.
  EXPECT_EQ(static_cast<float>(mine.C), static_cast<float>(record.C));
  EXPECT_EQ(static_cast<float>(mine.K1), static_cast<float>(record.K1));
  EXPECT_EQ(static_cast<float>(mine.E1), static_cast<float>(record.E1));
  EXPECT_EQ(list[8].id.number, 0);
}

}  // namespace
}  // namespace rfstage
