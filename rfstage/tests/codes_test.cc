// The English codes of the warnings, limit checks and stops in the rows, and the manual's
// list of them; the smallest amplitude mwmult's amplitude stop gives; the transistor names
// taken after folding look-alike letters and transliteration, or refused as ambiguous.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "console/cp866.h"
#include "hfstage/check_codes.h"
#include "mwmult/stop_codes.h"
#include "mwstage/warning_codes.h"
#include "rfstage/hfstage_sweep.h"
#include "rfstage/mwstage_sweep.h"
#include "rfstage/name_reading.h"
#include "rfstage/tests/csv_reader.h"
#include "rfstage/tests/run_process.h"
#include "rfstage/warning_codes.h"

namespace rfstage {
namespace {

using Table = std::vector<std::vector<std::string>>;

// The arguments are taken by value because the program's path is put in front of them.
testing::Ran RunTool(std::vector<std::string> args) {
  args.insert(args.begin(), RFSTAGE_BINARY);
  return testing::RunProcess(args);
}

// The CSV rows of a run that must succeed, the header first.
Table CsvOf(std::vector<std::string> args) {
  // The format is added here, so callers leave --format out of their own arguments.
  args.insert(args.end(), {"--format", "csv"});
  const testing::Ran ran = RunTool(args);
  EXPECT_EQ(ran.status, 0) << ran.err;
  const auto table = testing::ReadCsv(ran.out);
  EXPECT_TRUE(table.has_value());
  // Output that is not CSV gives an empty table after the failure is recorded. ColumnOf reads the
  // first row, so a caller has to check the table's size before asking for a column.
  return table.value_or(Table{});
}

// When no column has the name, the result is the width of the header, one past the last column.
// The sweep over the codes compares it with that width before indexing a row.
std::size_t ColumnOf(const Table& table, const std::string& name) {
  const auto& head = table.front();
  return static_cast<std::size_t>(std::find(head.begin(), head.end(), name) - head.begin());
}

// An empty text gives no items rather than one empty item, which lets a row without warnings
// compare equal to an empty list of codes. A separator at the end does give a last empty item:
// "a;" becomes "a" and "".
std::vector<std::string> Split(const std::string& text, const std::string& separator) {
  std::vector<std::string> items;
  for (std::size_t at = 0; !text.empty() && at <= text.size();) {
    // Without a further separator find gives npos, the largest size, so the minimum is the end of
    // the text. For "a;b" the last item ends at 3, and the next start, 4, lies past the end and
    // stops the loop.
    const std::size_t end = std::min(text.find(separator, at), text.size());
    items.push_back(text.substr(at, end - at));
    at = end + separator.size();
  }
  return items;
}

// The texts of mwstage and mwmult are kept in CP866 while the rows are UTF-8, so they are
// converted before any comparison. Those of hfstage's checks are used as LimitCheckText gives
// them.
std::string Utf8(std::string_view cp866) { return kit::Cp866ToUtf8(cp866); }

// Every code of a program, as its core's table has it.
std::set<std::string> CodesOf(CodedProgram program) {
  std::set<std::string> codes;
  for (const kit::ConditionCode& code : ConditionCodes(program)) codes.emplace(code.code);
  return codes;
}

TEST(WarningCodes, EachProgramsCodesAreDistinctWordsWithAMeaningAndAdvice) {
  for (const CodedProgram program :
       {CodedProgram::kMwstage, CodedProgram::kHfstage, CodedProgram::kMwmult}) {
    const auto codes = ConditionCodes(program);
    // The set drops duplicates, so equal sizes mean that no code occurs twice in the program's
    // table.
    EXPECT_EQ(CodesOf(program).size(), codes.size());
    for (const kit::ConditionCode& code : codes) {
      EXPECT_FALSE(code.code.empty());
      // With lower-case letters and '_' alone, a code cannot contain the ';' that parts the items
      // of a row's list.
      EXPECT_TRUE(std::all_of(code.code.begin(), code.code.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || c == '_';
      })) << code.code;
      EXPECT_FALSE(code.meaning.empty()) << code.code;
      EXPECT_FALSE(code.advice.empty()) << code.code;
      // Addresses are compared: the lookup has to give the table's own entry, not a copy or
      // another entry with the same code.
      EXPECT_EQ(FindCode(program, code.code), &code);
    }
  }
  // The lookup ignores case. An unknown code, or the mere beginning of a known one, gives a null
  // pointer, as the two lines after this show.
  EXPECT_EQ(FindCode(CodedProgram::kMwstage, "HEAVY_THERMAL_MODE")->code, "heavy_thermal_mode");
  EXPECT_EQ(FindCode(CodedProgram::kMwstage, "pulse_current_exceeded"), nullptr);
  EXPECT_EQ(FindCode(CodedProgram::kMwstage, "heavy_thermal"), nullptr);
}

TEST(WarningCodes, ARowHasACodeOnlyAsAWholeItemOfItsList) {
  const std::vector<Column> columns = {{"name", ColumnKind::kText, {}},
                                       {std::string(kCodesColumn), ColumnKind::kList, {}}};
  // The name is itself spelled like a code. Without the codes column this row must still count as
  // having none, which the case with the first column alone checks.
  const Row row = {std::string("heavy_thermal_mode"),
                   std::string("low_boundary_frequency;heavy_thermal_mode")};
  EXPECT_TRUE(RowHasCode(columns, row, "heavy_thermal_mode"));
  EXPECT_TRUE(RowHasCode(columns, row, "low_boundary_frequency"));
  // "heavy_thermal" is part of the list's text but not an item of it, so a plain substring search
  // would wrongly answer yes.
  EXPECT_FALSE(RowHasCode(columns, row, "heavy_thermal"));
  EXPECT_FALSE(RowHasCode(columns, {std::string("x"), std::string()}, "heavy_thermal_mode"));
  EXPECT_FALSE(RowHasCode({columns.front()}, {row.front()}, "heavy_thermal_mode"));
  EXPECT_EQ(CodesColumn(columns), 1);
  EXPECT_EQ(CodeItems("a;b"), (std::vector<std::string_view>{"a", "b"}));
  // An empty cell has no items, not one empty code.
  EXPECT_TRUE(CodeItems("").empty());
}

// The Russian text of each condition, as the rows show it, and its code.
std::map<std::string, std::string> MwstageTexts() {
  // Keyed by text because the rows are read in that direction: a text found in a cell leads to the
  // code expected beside it.
  std::map<std::string, std::string> texts;
  // Warnings are counted from 0, so the bound is excluded; the limit checks below are counted from
  // 1, so theirs is included.
  for (std::size_t i = 0; i < mwstage::kWarningKinds; ++i) {
    const auto warning = static_cast<mwstage::Warning>(i);
    texts[Utf8(mwstage::WarningText(warning))] = std::string(mwstage::CodeOf(warning).code);
  }
  return texts;
}

std::map<std::string, std::string> HfstageTexts() {
  std::map<std::string, std::string> texts;
  for (std::size_t i = 1; i <= hfstage::kLimitChecks; ++i) {
    const auto check = static_cast<hfstage::LimitCheck>(i);
    texts[LimitCheckText(check)] = std::string(hfstage::CodeOf(check).code);
  }
  return texts;
}

std::map<std::string, std::string> MwmultTexts() {
  std::map<std::string, std::string> texts;
  for (const mwmult::Status stop : mwmult::kStops) {
    // For a stop CodeOf gives a pointer, which is followed without a check, so each entry of
    // kStops must have a code.
    texts[Utf8(mwmult::StopText(stop))] = std::string(mwmult::CodeOf(stop)->code);
  }
  return texts;
}

// The code of a warning text of a row; the self-excitation text ends with its RST.
std::string CodeOfText(const std::map<std::string, std::string>& texts, const std::string& text) {
  for (const auto& [known, code] : texts) {
    // A match at the start is enough, which leaves room for a tail that varies from row to row. No
    // known text may be the beginning of another: the map is sorted, so the shorter one would be
    // met first and answer for both.
    if (text.rfind(known, 0) == 0) return code;
  }
  // The answer for an unknown text is no possible code, so the comparison of the row fails and
  // prints the text.
  return "no code for " + text;
}

TEST(WarningCodes, EveryRowListsTheCodeOfEachOfItsTextsAndEveryCodeIsMet) {
  // Declared ahead of the runs because the parts file has to exist for as long as they read it.
  testing::TempDir dir;
  // A part of the first hfstage record with a permissible base current of 1 mA: the one
  // check no catalogue record fails at these points.
  const std::string parts = dir.Write(
      "parts.toml",
      "[[hfstage]]\nname = \"LOW-I9\"\nF1_Hz = 2e8\nR3_Ohm = 0.5\nR2_Ohm = 0.01\n"
      "C0_F = 1.2e-10\nC1_F = 3.4e-11\nC_F = 2.85e-9\nL_H = 3e-9\nL1_H = 3e-9\nI6_A = 30\n"
      "B = 30\nI9_A = 0.001\nU0_V = 70\nU3_V = 4\nE1_V = 0.7\nP3_W = 100\nS1_S = 2.5\n"
      "F2_Hz = 3e7\nK1 = 13.4\nP4_W = 75\nE_V = 28\n");
  const std::string doubler = std::string(RFSTAGE_SOURCE_DIR) + "/examples/doubler/INPUTP.PAR";
  // The points of each sweep are chosen so that together they meet every code of the program.
  // Narrowing a range, or adding a code to a table, can make the final comparison of the sets fail
  // though each row is right.
  const struct Case {
    CodedProgram program;
    std::vector<std::string> args;
    std::string text_column;
    std::string separator;  // between the texts of one row
    std::map<std::string, std::string> texts;
  } cases[] = {
      {CodedProgram::kMwstage,
       {"mwstage", "--transistor", "all", "--freq", "1e8,4e8,2e9,4e9", "--power", "1,10,40"},
       "warnings",
       "; ",
       MwstageTexts()},
      {CodedProgram::kHfstage,
       {"hfstage", "--parts", parts, "--transistor", "all", "--freq", "1e7,3e7", "--power",
        "1,10,50,150", "--angle", "60,90,120"},
       "check",
       "\n",
       HfstageTexts()},
      {CodedProgram::kMwmult,
       {"mwmult", "--file", doubler, "--set", "PN=1,4,10", "--set", "FG=1e9,4e9"},
       "stop",
       "\n",
       MwmultTexts()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    const Table table = CsvOf(c.args);
    // The header alone would let the loop over the rows pass without checking anything.
    ASSERT_GT(table.size(), 1u);
    const std::size_t codes_at = ColumnOf(table, std::string(kCodesColumn));
    ASSERT_LT(codes_at, table.front().size());
    const std::size_t texts = ColumnOf(table, c.text_column);
    ASSERT_LT(texts, table.front().size());
    std::set<std::string> met;
    for (std::size_t r = 1; r < table.size(); ++r) {
      std::vector<std::string> expected;
      for (const std::string& text : Split(table[r][texts], c.separator)) {
        expected.push_back(CodeOfText(c.texts, text));
      }
      const std::vector<std::string> codes = Split(table[r][codes_at], ";");
      // Comparing lists and not sets demands the same number of codes in the same order as the
      // texts. A row with no text must have an empty codes cell.
      EXPECT_EQ(codes, expected) << "row " << r << ": " << table[r][texts];
      met.insert(codes.begin(), codes.end());
    }
    // Equality works both ways: a code that no row shows fails, and so does a code in a row that
    // the table does not hold.
    EXPECT_EQ(met, CodesOf(c.program));
  }
}

TEST(WarningCodes, JsonAndJsonLinesGiveTheCodesAsAList) {
  const std::vector<std::string> args = {"mwstage", "--transistor", "1,11", "--freq",
                                         "4e8",     "--power",      "10"};
  for (const char* format : {"json", "jsonl"}) {
    std::vector<std::string> with_format = args;
    with_format.insert(with_format.end(), {"--format", format});
    const testing::Ran ran = RunTool(with_format);
    ASSERT_EQ(ran.status, 0) << ran.err;
    std::vector<nlohmann::json> rows;
    // json is one array of rows, jsonl one object on each line. Both are brought to the same list,
    // so the checks after this hold for either.
    if (std::string(format) == "json") {
      for (const auto& row : nlohmann::json::parse(ran.out)) rows.push_back(row);
    } else {
      std::istringstream lines(ran.out);
      for (std::string line; std::getline(lines, line);)
        rows.push_back(nlohmann::json::parse(line));
    }
    ASSERT_EQ(rows.size(), 2u);
    // Record 1 meets four conditions at this point, and their order is part of what is expected.
    EXPECT_EQ(rows[0]["warning_codes"],
              nlohmann::json({"low_boundary_frequency", "critical_mode_unreachable",
                              "base_voltage_exceeded", "heavy_thermal_mode"}))
        << format;
    // A row without warnings has an empty list, not null, so a reader can loop over it without a
    // special case.
    EXPECT_EQ(rows[1]["warning_codes"], nlohmann::json::array()) << format;
    // The texts stay one string even though the codes beside them are a list.
    EXPECT_TRUE(rows[0]["warnings"].is_string()) << format;
  }
}

// A page that cannot be opened gives an empty text, and the search for the section heading then
// stops the test.
std::string ManPage() {
  std::ifstream file(std::string(RFSTAGE_SOURCE_DIR) + "/packaging/man/rfstage.1");
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// A roff text as words: its escaped minus as '-', its line ends as spaces.
std::string Plain(std::string text) {
  // Erasing the backslash leaves the position on the minus sign, from which the next search goes
  // on. Without this step an option such as --supply, written with escaped minuses in the page,
  // would not match the advice.
  for (std::size_t at = 0; (at = text.find("\\-", at)) != std::string::npos;) text.erase(at, 1);
  // The page may wrap a sentence anywhere between words, while the table holds it on one line.
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

TEST(WarningCodes, TheManualListsEveryCodeWithItsTextMeaningAndAdvice) {
  const std::string page = ManPage();
  const std::size_t section = page.find(".SH WARNING CODES\n");
  ASSERT_NE(section, std::string::npos);
  const struct {
    CodedProgram program;
    std::map<std::string, std::string> texts;
  } programs[] = {{CodedProgram::kMwstage, MwstageTexts()},
                  {CodedProgram::kHfstage, HfstageTexts()},
                  {CodedProgram::kMwmult, MwmultTexts()}};
  // Each search starts after the heading found before it, so an entry out of the tables' order is
  // not found and the test stops there.
  std::size_t from = section;
  for (const auto& program : programs) {
    std::map<std::string, std::string> text_of;
    // The map is turned round, since the page is walked by code and the text has to be looked up.
    for (const auto& [text, code] : program.texts) text_of[code] = text;
    for (const kit::ConditionCode& code : ConditionCodes(program.program)) {
      // In the order of the tables: mwstage's, hfstage's, then mwmult's.
      const std::string head = ".TP\n.B " + std::string(code.code) + "\n";
      const std::size_t at = page.find(head, from);
      ASSERT_NE(at, std::string::npos) << code.code;
      // An entry ends at the next one or at the next section, whichever is nearer. If neither
      // follows, both searches give npos and the entry runs to the end of the page.
      const std::size_t next = std::min(page.find("\n.TP", at + 1), page.find("\n.S", at + 1));
      const std::string entry = Plain(page.substr(at + head.size(), next - at - head.size()));
      // The entry has to open with the text as the rows show it, in bold and quotes; finding it
      // further on is not enough.
      EXPECT_EQ(entry.rfind(".B \"" + text_of[std::string(code.code)] + "\"", 0), 0u) << entry;
      // The first letter of the meaning is left out, so the page may write it in the other case.
      EXPECT_NE(entry.find(std::string(code.meaning.substr(1))), std::string::npos) << entry;
      EXPECT_NE(entry.find(std::string(code.advice)), std::string::npos) << entry;
      from = at + head.size();
    }
  }
}

// The mwmult rows of the doubler at PN = `pn`, with `amplitude` when it is not empty.
Table Doubler(const std::string& pn, const std::string& amplitude = "") {
  // Two values of Q give two rows for each value of PN. One PN makes a table of 3 rows with the
  // header, and "2,4,10" makes 7.
  std::vector<std::string> args = {
      "mwmult", "--file",   std::string(RFSTAGE_SOURCE_DIR) + "/examples/doubler/INPUTP.PAR",
      "--set",  "PN=" + pn, "--set",
      "Q=60,90"};
  // Without an amplitude the option is left out altogether, because an empty value is not the same
  // as none.
  if (!amplitude.empty()) args.insert(args.end(), {"--amplitude", amplitude});
  return CsvOf(args);
}

TEST(AmplitudeStop, TheSmallestAmplitudeGivenIsTakenByASecondRunAndTheSingleBelowIsNot) {
  for (const char* pn : {"0.2", "1", "1.6"}) {
    const Table first = Doubler(pn);
    ASSERT_EQ(first.size(), 3u);
    for (std::size_t r = 1; r < first.size(); ++r) {
      SCOPED_TRACE(std::string("PN=") + pn + " Q=" + first[r][ColumnOf(first, "Q_deg")]);
      ASSERT_EQ(first[r][ColumnOf(first, "warning_codes")], "amplitude_not_taken");
      const std::string smallest = first[r][ColumnOf(first, "IN_min_A")];
      ASSERT_FALSE(smallest.empty());
      // The whole grid is run again with this one amplitude, but only row r is looked at: the
      // smallest amplitude belongs to that row's own PN and Q. Both runs list the points in the
      // same order, so r means the same point.
      const Table again = Doubler(pn, smallest);
      const auto& row = again[r];
      // The value printed in the first run must come back unchanged when typed, so it can be
      // copied from the table to the command line.
      EXPECT_EQ(row[ColumnOf(again, "IN_typed_A")], smallest);
      EXPECT_EQ(row[ColumnOf(again, "stop")], "");
      EXPECT_EQ(row[ColumnOf(again, "warning_codes")], "");
      EXPECT_FALSE(row[ColumnOf(again, "NK")].empty());  // the report
      EXPECT_EQ(row[ColumnOf(again, "IN_min_A")], "");
      // One unit below, the load is above the shunt again.
      const float below = std::nextafter(std::stof(smallest), 0.0f);
      std::ostringstream text;
      // Nine significant digits are enough to tell any two singles apart. With the stream's usual
      // six, the text could be read back as the smallest amplitude itself and the refusal would
      // not be tested.
      text.precision(9);
      text << below;
      const Table refused = Doubler(pn, text.str());
      EXPECT_EQ(refused[r][ColumnOf(refused, "warning_codes")], "amplitude_not_taken")
          << text.str();
      // The value offered does not depend on the amplitude refused: the same number comes back.
      EXPECT_EQ(refused[r][ColumnOf(refused, "IN_min_A")], smallest);
    }
  }
}

TEST(AmplitudeStop, NoSmallestAmplitudeWhereTheAmplitudeWasTaken) {
  const Table rows = Doubler("2,4,10");
  // Checked first, so that the loop is known to cover all six points.
  ASSERT_EQ(rows.size(), 7u);
  for (std::size_t r = 1; r < rows.size(); ++r) {
    EXPECT_EQ(rows[r][ColumnOf(rows, "IN_min_A")], "") << r;
    EXPECT_NE(rows[r][ColumnOf(rows, "warning_codes")], "amplitude_not_taken") << r;
  }
}

// The list keeps its order, so an index that ChooseTransistors gives for the ids is also the
// record's place in the full list.
std::vector<Choosable> Ids(const std::vector<MwTransistor>& list) {
  std::vector<Choosable> ids;
  for (const MwTransistor& t : list) ids.push_back(t.id);
  return ids;
}

std::vector<Choosable> Ids(const std::vector<HfTransistor>& list) {
  std::vector<Choosable> ids;
  for (const HfTransistor& t : list) ids.push_back(t.id);
  return ids;
}

TEST(TransistorNames, ANameReadLooselyIsNotedAndAnAmbiguousOneRefusedWithBoth) {
  const std::vector<Choosable> mw = Ids(MwstageTransistors({}));
  const std::vector<Choosable> hf = Ids(HfstageTransistors({}));
  const struct Case {
    const std::vector<Choosable>* list;
    const char* typed;
    // The one field decides which half of the loop below applies, so the meaning of the note
    // changes with it.
    int number;        // the record taken; 0: refused
    const char* note;  // the note, "" for none; or, when refused, the error's end
  } cases[] = {
      {&mw, "11-2Т934Б", 11, ""},  // as written: no note
      {&mw, "2Т934В", 12, ""},
      {&mw, "2T919B", 8, "2T919B taken as 8 -2Т919В"},  // Latin B: only В exists
      {&mw, "2t919v", 8, "2t919v taken as 8 -2Т919В"},  // V transliterates В
      {&mw, "2T909B", 4, "2T909B taken as 4 -2Т909Б"},  // B transliterates Б: only Б exists
      {&mw, "2T934Б", 11, "2T934Б taken as 11-2Т934Б"},
      {&mw, "2Т934б", 11, "2Т934б taken as 11-2Т934Б"},
      {&mw, "2T934B", 0, "could be 11-2Т934Б or 12-2Т934В"},
      {&mw, "12-2T934B", 12, "12-2T934B taken as 12-2Т934В"},  // its number says which
      {&mw, "2T934V", 12, "2T934V taken as 12-2Т934В"},
      {&mw, "2T934G", 0, "no transistor \"2T934G\" in the catalogue"},
      {&hf, "KТ922B", 3, ""},
      {&hf, "КТ922В", 3, "КТ922В taken as 3 -KТ922B"},  // Cyrillic К and В for Latin ones
      {&hf, "kt306b", 5, "kt306b taken as 5 -KТ306Б"},
      {&hf, "КТ922Б", 0, "no transistor \"КТ922Б\" in the catalogue"},
  };
  for (const Case& c : cases) {
    std::vector<std::size_t> chosen;
    std::string error;
    std::vector<std::string> notes;
    const bool taken = ChooseTransistors(c.typed, *c.list, &chosen, &error, &notes);
    // Stops the test on a wrong outcome, because the checks that follow read either the chosen
    // record or the error.
    ASSERT_EQ(taken, c.number != 0) << c.typed << ": " << error;
    if (taken) {
      ASSERT_EQ(chosen.size(), 1u);
      // What is chosen is an index into the list, not the catalogue number, so it is turned into a
      // number here.
      EXPECT_EQ((*c.list)[chosen.front()].number, c.number) << c.typed;
      const std::vector<std::string> expected =
          *c.note == 0 ? std::vector<std::string>{}
                       : std::vector<std::string>{"--transistor: " + std::string(c.note)};
      EXPECT_EQ(notes, expected) << c.typed;
    } else {
      // Part of the error is enough here; its whole wording is checked where the command is run.
      EXPECT_NE(error.find(c.note), std::string::npos) << error;
      // A refused name leaves no note that a record was taken.
      EXPECT_TRUE(notes.empty());
    }
  }
}

TEST(TransistorNames, ReadsAsFoldsCaseLookalikesAndTransliterationOnly) {
  // The Latin B reads both as Б, by transliteration, and as В, by its shape. This and the next
  // line together are what makes 2T934B ambiguous when both records exist.
  EXPECT_TRUE(ReadsAs("2T934B", "2Т934Б"));
  EXPECT_TRUE(ReadsAs("2T934B", "2Т934В"));
  EXPECT_TRUE(ReadsAs("2t934d", "2Т934Д"));
  EXPECT_TRUE(ReadsAs("2t934g", "2Т934Г"));
  EXPECT_FALSE(ReadsAs("2Т934В", "2Т934Б"));  // a Cyrillic letter stands for itself
  EXPECT_FALSE(ReadsAs("2Т934Б", "2Т934В"));
  // The whole name has to match: neither a letter short nor, in the next line, a letter too many
  // is folded away.
  EXPECT_FALSE(ReadsAs("2T934", "2Т934Б"));
  EXPECT_FALSE(ReadsAs("2T934BB", "2Т934Б"));
}

TEST(TransistorNames, TheCommandSaysTheRecordTakenAndRefusesAnAmbiguousName) {
  const testing::Ran taken = RunTool(
      {"mwstage", "--transistor", "2T919B", "--freq", "4e8", "--power", "10", "--format", "csv"});
  EXPECT_EQ(taken.status, 0);
  // The note goes to stderr and the status stays 0, so the rows on stdout can still be read as
  // CSV.
  EXPECT_EQ(taken.err, "rfstage: --transistor: 2T919B taken as 8 -2Т919В\n");
  const auto rows = testing::ReadCsv(taken.out);
  ASSERT_TRUE(rows && rows->size() == 2u);
  EXPECT_EQ((*rows)[1][0], "8");
  const testing::Ran exact = RunTool(
      {"mwstage", "--transistor", "2Т919В", "--freq", "4e8", "--power", "10", "--format", "csv"});
  EXPECT_EQ(exact.status, 0);
  EXPECT_EQ(exact.err, "");
  const testing::Ran ambiguous =
      RunTool({"mwstage", "--transistor", "1,2T934B", "--freq", "4e8", "--power", "10"});
  EXPECT_EQ(ambiguous.status, 2);
  // The first name of the list, 1, is good, yet it gives no row: one ambiguous name refuses the
  // whole command before output starts.
  EXPECT_EQ(ambiguous.out, "");
  EXPECT_NE(ambiguous.err.find("rfstage: --transistor: \"2T934B\" could be 11-2Т934Б or "
                               "12-2Т934В"),
            std::string::npos)
      << ambiguous.err;
  EXPECT_EQ(std::count(ambiguous.err.begin(), ambiguous.err.end(), '\n'), 1);
}

}  // namespace
}  // namespace rfstage
