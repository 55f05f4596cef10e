// rfstage sheet run as a process: the HTML parsed (every value of the calculation's row with
// its unit, every warning's explanation, the networks' values, user text escaped), its
// structure against a golden, and the sheet rendered by headless Chromium into a PNG and a
// PDF of at most two A4 pages whose text holds every value.
#include <expat.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "hfstage/check_codes.h"
#include "mwmult/stop_codes.h"
#include "mwstage/warning_codes.h"
#include "rfstage/tests/csv_reader.h"
#include "rfstage/tests/run_process.h"

namespace rfstage {
namespace {

using testing::Ran;
using testing::RunProcess;

// Must stay above kCases, which reads it during start-up: within one source file such objects are
// initialised in the order they are defined.
const std::string kDoubler = std::string(RFSTAGE_SOURCE_DIR) + "/examples/doubler/INPUTP.PAR";
// SOURCE_DATE_EPOCH is the usual variable for giving a program a fixed time in place of the clock,
// so that output with a date in it can be repeated.
const std::vector<std::string> kFixedDate = {"SOURCE_DATE_EPOCH=1798200000"};

// An environment passed by the caller takes the place of the fixed date; it is not added to it.
Ran Tool(std::vector<std::string> args, const std::vector<std::string>& environment = kFixedDate) {
  args.insert(args.begin(), RFSTAGE_BINARY);
  return RunProcess(args, "", "", environment);
}

// A file that cannot be opened gives an empty string and no failure here, so a missing sheet shows
// up later, as a parse error. Binary mode keeps the bytes as they are, which the PNG check relies
// on.
std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// What the test reads of a sheet: its structure, its cells and all its text.
struct Parsed {
  bool ok = false;
  std::vector<std::string> structure;  // "h2 Mode", "table 24 x 4", "svg reserves"
  std::vector<std::vector<std::vector<std::string>>> tables;  // each table's rows of cells
  std::vector<std::string> headings;                          // every h1, h2, h3 text
  std::string text;                                           // all character data
};

// The expat handlers' state.
struct Reader {
  // Not owned: the Parsed must outlive the parse.
  Parsed* parsed;
  std::vector<std::string> open;  // the element stack
  // Text is gathered piece by piece, because expat may deliver one run of characters in several
  // calls.
  std::string heading, cell, svg_title;
  bool in_title = false;
};

// True at any depth, not just for the direct parent.
bool Inside(const Reader& r, const char* name) {
  return std::find(r.open.begin(), r.open.end(), name) != r.open.end();
}

void Start(void* data, const char* name, const char**) {
  auto& r = *static_cast<Reader*>(data);
  const std::string element = name;
  if (element == "table") r.parsed->tables.emplace_back();
  // A row belongs to the table opened last. The check for an empty list is needed because back()
  // on an empty vector is undefined.
  if (element == "tr" && !r.parsed->tables.empty()) r.parsed->tables.back().emplace_back();
  // Characters adds to the cell and the heading wherever it is called, so both are cleared at the
  // opening tag; otherwise text from between the elements would end up in them.
  if (element == "td" || element == "th") r.cell.clear();
  if (element == "h1" || element == "h2" || element == "h3") r.heading.clear();
  // The element is pushed only at the end of this function, so Inside sees just its ancestors.
  // That tells the title of a drawing from the page's own title, which is not inside an svg.
  r.in_title = element == "title" && Inside(r, "svg");
  if (r.in_title) r.svg_title.clear();
  r.open.push_back(element);
}

void End(void* data, const char* name) {
  auto& r = *static_cast<Reader*>(data);
  const std::string element = name;
  r.open.pop_back();
  if ((element == "td" || element == "th") && !r.parsed->tables.empty()) {
    // The cell goes to the last row of the last table, so it needs a tr opened before it in that
    // table.
    r.parsed->tables.back().back().push_back(r.cell);
  }
  if (element == "h1" || element == "h2" || element == "h3") {
    r.parsed->headings.push_back(r.heading);
    // The structure keeps a heading's words before any figures (h3: "L low-pass").
    r.parsed->structure.push_back(element + " " + r.heading.substr(0, r.heading.find(':')));
  }
  if (element == "table") {
    // The header row counts as a row, and the width is that of the first row: "table 24 x 4" is a
    // header of four cells and 23 rows below it.
    const auto& rows = r.parsed->tables.back();
    r.parsed->structure.push_back("table " + std::to_string(rows.size()) + " x " +
                                  std::to_string(rows.empty() ? 0 : rows.front().size()));
  }
  if (element == "title" && r.in_title) {
    r.in_title = false;
    r.parsed->structure.push_back("svg " + r.svg_title);
  }
}

void Characters(void* data, const char* text, int length) {
  auto& r = *static_cast<Reader*>(data);
  // expat passes a pointer and a length, without a terminating zero.
  const std::string piece(text, static_cast<std::size_t>(length));
  // Style rules and the page's head are not text a reader sees, so a value found there must not
  // satisfy a check.
  if (Inside(r, "style") || (Inside(r, "head") && !Inside(r, "svg"))) return;
  r.parsed->text += piece;
  r.cell += piece;
  r.heading += piece;
  if (r.in_title) r.svg_title += piece;
}

// The sheet parsed as XML (it is written to be well-formed).
Parsed Parse(const std::string& html) {
  Parsed parsed;
  Reader reader{&parsed, {}, {}, {}, {}, false};
  XML_Parser parser = XML_ParserCreate("UTF-8");
  XML_SetUserData(parser, &reader);
  XML_SetElementHandler(parser, Start, End);
  XML_SetCharacterDataHandler(parser, Characters);
  // The last argument says that this is the whole document, so an element left open is an error
  // too. The error is recorded without leaving the function, so that the parser is still freed.
  parsed.ok = XML_Parse(parser, html.data(), static_cast<int>(html.size()), 1) == XML_STATUS_OK;
  if (!parsed.ok)
    ADD_FAILURE() << XML_ErrorString(XML_GetErrorCode(parser)) << " at line "
                  << XML_GetCurrentLineNumber(parser);
  XML_ParserFree(parser);
  return parsed;
}

// Every cell of every table.
std::vector<std::string> Cells(const Parsed& parsed) {
  std::vector<std::string> cells;
  for (const auto& table : parsed.tables) {
    for (const auto& row : table) cells.insert(cells.end(), row.begin(), row.end());
  }
  return cells;
}

// The unit the sheet writes for a column's suffix.
const std::map<std::string, std::string> kUnits = {
    {"_Hz", "Hz"}, {"_W", "W"}, {"_V", "V"}, {"_A", "A"},   {"_Ohm", "Ω"},
    {"_F", "F"},   {"_H", "H"}, {"_S", "S"}, {"_deg", "°"}, {"_C", "°C"}};

// The columns of a calculation's row that are not quantities.
bool TextColumn(const std::string& name) {
  for (const char* text : {"number", "name", "scheme", "warnings", "check_number", "check", "error",
                           "step", "stop", "fault", "warning_codes", "valid", "note"}) {
    if (name == text) return true;
  }
  return false;
}

// What the sheet must show for each quantity of the calculation's CSV row: "4e+08 Hz".
std::vector<std::string> ExpectedValues(const std::string& csv) {
  const auto records = testing::ReadCsv(csv);
  // The CSV must be a header and one row. ASSERT cannot be used in a function that returns a
  // value, hence the EXPECT and the separate return below.
  EXPECT_TRUE(records && records->size() == 2) << csv;
  std::vector<std::string> expected;
  if (!records || records->size() != 2) return expected;
  for (std::size_t c = 0; c < records->front().size(); ++c) {
    const std::string& header = (*records)[0][c];
    const std::string& value = (*records)[1][c];
    if (TextColumn(header)) continue;
    // An empty field still has to be shown, as a dash without a unit.
    if (value.empty()) {
      expected.push_back("—");
      continue;
    }
    std::string unit;
    // Each suffix has its one underscore at the start, so at most one can match and the order of
    // the map does not matter. F_Hz ends in _Hz, so its value 4e+08 becomes "4e+08 Hz".
    for (const auto& [suffix, name] : kUnits) {
      if (header.ends_with(suffix) && header.size() > suffix.size()) unit = name;
    }
    expected.push_back(unit.empty() ? value : value + " " + unit);
  }
  return expected;
}

// One point of each program, with the notes its sheet must explain.
struct SheetCase {
  const char* name;
  // The same inputs serve three commands: the calculation itself, `sheet` and `match`.
  std::vector<std::string> inputs;
  std::vector<std::string> codes;  // the codes of the notes, in order
};

// The golden structure is made from the first entry, so that one must stay first.
const SheetCase kCases[] = {
    {"mwstage",
     {"mwstage", "--transistor", "1", "--freq", "4e8", "--power", "5"},
     {"low_boundary_frequency", "heavy_thermal_mode"}},
    {"hfstage",
     {"hfstage", "--transistor", "1", "--freq", "3e7", "--power", "10", "--angle", "90"},
     {}},
    {"hfstage-check",
     {"hfstage", "--transistor", "1", "--freq", "3e7", "--power", "500", "--angle", "90"},
     {"transistor_unsuitable"}},
    {"mwmult", {"mwmult", "--file", kDoubler.c_str()}, {}},
};

// The codes as a row's warning_codes column holds them: "a;b".
std::string Joined(const std::vector<std::string>& codes) {
  std::string joined;
  for (const std::string& code : codes) joined += (joined.empty() ? "" : ";") + code;
  return joined;
}

// The description of `code` in the cores' tables of warnings, checks and stops.
const kit::ConditionCode* CoreCode(const std::string& code) {
  // The spans give the three tables one type, so a single loop can go through them. The pointer
  // returned is into the core's own table, not to a copy.
  for (const auto& table : {std::span<const kit::ConditionCode>(mwstage::WarningCodes()),
                            std::span<const kit::ConditionCode>(hfstage::CheckCodes()),
                            std::span<const kit::ConditionCode>(mwmult::StopCodes())}) {
    for (const kit::ConditionCode& entry : table) {
      if (entry.code == code) return &entry;
    }
  }
  return nullptr;
}

// The sheet of a case into `path`.
Ran MakeSheet(const SheetCase& c, const std::string& path) {
  std::vector<std::string> args = {"sheet"};
  args.insert(args.end(), c.inputs.begin(), c.inputs.end());
  // The match test passes the same --q of 5; the two must agree, or the networks would differ.
  for (const std::string extra : {"--q", "5", "--output"}) args.push_back(extra);
  // The ending of the path chooses between HTML and PDF, so the Chromium test uses this function
  // for both.
  args.push_back(path);
  return Tool(args);
}

// The table whose first row is `header`'s cells.
const std::vector<std::vector<std::string>>* TableHeaded(const Parsed& parsed,
                                                         const std::vector<std::string>& header) {
  for (const auto& table : parsed.tables) {
    if (!table.empty() && table.front() == header) return &table;
  }
  return nullptr;
}

TEST(Sheet, HoldsEveryValueWithItsUnitAndExplainsEveryNote) {
  const testing::TempDir dir;
  for (const SheetCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const Ran made = MakeSheet(c, dir.File("sheet.html"));
    ASSERT_EQ(made.status, 0) << made.err;
    // The sheet goes to the file, so nothing may appear on stdout.
    EXPECT_TRUE(made.out.empty());
    const Parsed parsed = Parse(ReadFile(dir.File("sheet.html")));
    ASSERT_TRUE(parsed.ok);
    const Ran row = Tool(c.inputs);
    ASSERT_EQ(row.status, 0) << row.err;
    const std::vector<std::string> cells = Cells(parsed);
    for (const std::string& value : ExpectedValues(row.out)) {
      // Whole cells are compared, so the number and its unit must stand together in one cell, with
      // nothing else in it.
      EXPECT_NE(std::find(cells.begin(), cells.end(), value), cells.end()) << value;
    }
    const auto* notes = TableHeaded(parsed, {"the program says", "meaning", "what to try"});
    EXPECT_NE(row.out.find(Joined(c.codes)), std::string::npos) << "the row's codes";
    if (c.codes.empty()) {
      EXPECT_EQ(notes, nullptr);
      EXPECT_NE(parsed.text.find("every check passed"), std::string::npos);
      continue;
    }
    ASSERT_NE(notes, nullptr);
    // One row for each note, plus the header row; that is why the rows below are read at i + 1.
    ASSERT_EQ(notes->size(), c.codes.size() + 1);
    for (std::size_t i = 0; i < c.codes.size(); ++i) {
      const kit::ConditionCode* code = CoreCode(c.codes[i]);
      ASSERT_NE(code, nullptr) << c.codes[i];
      // The meaning and the advice must be the core's own words, so a change to its tables needs
      // no change here.
      EXPECT_EQ((*notes)[i + 1][1], code->meaning);
      EXPECT_EQ((*notes)[i + 1][2], code->advice);
      // The first cell must start as the calculation's row words it; its first 20 bytes are looked
      // up in the raw CSV.
      EXPECT_NE(row.out.find((*notes)[i + 1][0].substr(0, 20)), std::string::npos)
          << "the program's own text: " << (*notes)[i + 1][0];
    }
  }
}

// A value written with an SI prefix, "26.27 pF" -> 2.627e-11; nothing for another text.
std::optional<double> SiValue(const std::string& text, const std::string& unit) {
  static const std::map<std::string, double> kPrefixes = {{"", 1},     {"k", 1e3},   {"M", 1e6},
                                                          {"G", 1e9},  {"m", 1e-3},  {"µ", 1e-6},
                                                          {"n", 1e-9}, {"p", 1e-12}, {"f", 1e-15}};
  const std::size_t space = text.find(' ');
  if (space == std::string::npos || !text.ends_with(unit)) return std::nullopt;
  // What stands between the blank and the unit is the prefix. In "26.27 pF" with unit F the blank
  // is at 5 and the length is 8, so one character from position 6 is taken: "p", and 26.27 is
  // multiplied by 1e-12.
  const std::string prefix = text.substr(space + 1, text.size() - space - 1 - unit.size());
  const auto found = kPrefixes.find(prefix);
  if (found == kPrefixes.end()) return std::nullopt;
  return std::stod(text.substr(0, space)) * found->second;
}

TEST(Sheet, ShowsTheNetworksValuesOfMatchExactAndStandard) {
  const testing::TempDir dir;
  for (const SheetCase& c : kCases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(MakeSheet(c, dir.File("sheet.html")).status, 0);
    const Parsed parsed = Parse(ReadFile(dir.File("sheet.html")));
    std::vector<std::string> args = {"match"};
    args.insert(args.end(), c.inputs.begin(), c.inputs.end());
    for (const char* extra : {"--q", "5", "--format", "csv"}) args.push_back(extra);
    const Ran match = Tool(args);
    ASSERT_EQ(match.status, 0) << match.err;
    const auto records = testing::ReadCsv(match.out);
    ASSERT_TRUE(records.has_value());
    // The component tables: "#", "connection", "exact", "E24".
    std::vector<std::pair<double, double>> shown;  // exact, standard
    for (const auto& table : parsed.tables) {
      // The component tables are known by their four columns and the word "exact" in the third;
      // other tables are passed over.
      if (table.empty() || table.front().size() != 4 || table.front()[2] != "exact") continue;
      for (std::size_t r = 1; r < table.size(); ++r) {
        // A connection that ends in L is an inductor, in henries; the others are read as
        // capacitors, in farads. A wrong unit makes SiValue return nothing, which the ASSERT below
        // reports.
        const std::string unit = table[r][1].ends_with("L") ? "H" : "F";
        const auto exact = SiValue(table[r][2], unit);
        const auto standard = SiValue(table[r][3], unit);
        ASSERT_TRUE(exact && standard) << table[r][2] << " " << table[r][3];
        shown.emplace_back(*exact, *standard);
      }
    }
    std::size_t components = 0;
    const auto& header = records->front();
    // Finds a field by its column's name. The name must be in the header: for an unknown one the
    // index would be past the end of the record.
    const auto at = [&](const std::vector<std::string>& rec, const char* name) {
      return rec[static_cast<std::size_t>(std::find(header.begin(), header.end(), name) -
                                          header.begin())];
    };
    for (std::size_t r = 1; r < records->size(); ++r) {
      const std::string value = at((*records)[r], "value");
      if (value.empty()) continue;
      const double exact = std::stod(value);
      const double standard = std::stod(at((*records)[r], "standard_value"));
      // Guards the index below, for the case that `match` gives more components than the sheet
      // shows. Both lists are compared in order, so the sheet must keep the order of the rows.
      ASSERT_LT(components, shown.size());
      // Rounding to four digits is off by at most half a unit of the last one; the worst case is a
      // number like 10.00, where 0.005 in 10 is 5e-4.
      EXPECT_NEAR(shown[components].first, exact, 5e-4 * exact);  // four digits
      // An E24 value has two significant digits and is shown in full, so the tolerance covers just
      // the floating-point scaling by the prefix.
      EXPECT_NEAR(shown[components].second, standard, 1e-9 * standard);
      ++components;
    }
    // The loop finds components the sheet lacks; this finds those the sheet has in excess.
    EXPECT_EQ(components, shown.size());
    if (c.name != std::string("hfstage-check")) {
      EXPECT_GT(components, 8u);
    } else {
      EXPECT_NE(parsed.text.find("no mode: check failed"), std::string::npos);
    }
  }
}

TEST(Sheet, EscapesTheUsersText) {
  const testing::TempDir dir;
  std::string parts = ReadFile(std::string(RFSTAGE_SOURCE_DIR) + "/examples/sweeps/my-parts.toml");
  const std::string odd = "A<b>&\"q'";
  // The name is written as a TOML string, so its double quote needs a backslash there. The 6 is
  // the length of "KT-X" with its quotes.
  parts.replace(parts.find("\"KT-X\""), 6, "\"A<b>&\\\"q'\"");
  const std::string file = dir.Write("parts.toml", parts);
  const Ran made = Tool({"sheet", "mwstage", "--parts", file, "--transistor", odd, "--freq", "4e8",
                         "--power", "5", "--output", dir.File("odd.html")});
  ASSERT_EQ(made.status, 0) << made.err;
  const std::string html = ReadFile(dir.File("odd.html"));
  const Parsed parsed = Parse(html);
  ASSERT_TRUE(parsed.ok);
  // The parser turns the entities back into characters, so the heading must read exactly as the
  // user's name.
  EXPECT_EQ(parsed.headings.front(), "Design sheet: mwstage, " + odd);
  // The raw name may appear nowhere in the file, not just not in the heading.
  EXPECT_EQ(html.find(odd), std::string::npos);
  EXPECT_NE(html.find("A&lt;b&gt;&amp;&quot;q&#39;"), std::string::npos);
}

TEST(Sheet, StructureIsTheGoldens) {
  const testing::TempDir dir;
  ASSERT_EQ(MakeSheet(kCases[0], dir.File("sheet.html")).status, 0);
  const Parsed parsed = Parse(ReadFile(dir.File("sheet.html")));
  std::string structure;
  for (const std::string& line : parsed.structure) structure += line + "\n";
  const std::string path = std::string(RFSTAGE_GOLDEN_DIR) + "/sheet-mwstage.structure";
  // With the variable set, to whatever value, the golden is rewritten first and the comparison
  // then reads the new file. The temporary stream closes at the end of its statement, so the text
  // is on disk by then.
  if (std::getenv("RFSTAGE_UPDATE_GOLDEN") != nullptr) {
    std::ofstream(path, std::ios::binary) << structure;
  }
  EXPECT_EQ(structure, ReadFile(path));
}

TEST(Sheet, RefusesWhatIsNotASheet) {
  // A complete point without --output, so the first case, which adds nothing, fails for that
  // reason alone.
  const std::vector<std::string> point = {"sheet",  "mwstage", "--transistor", "1",
                                          "--freq", "4e8",     "--power",      "5"};
  const struct {
    std::vector<std::string> extra;
    const char* message;
  } cases[] = {
      {{}, "--output: required"},
      {{"--output", "sheet.txt"}, "must end in .html or .pdf"},
      {{"--output", "sheet.html", "--format", "csv"}, "--format: a sheet is HTML or PDF"},
      {{"--output", "sheet.html", "--freq", "4e8,5e8"}, "--freq"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = point;
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const Ran ran = Tool(args);
    EXPECT_EQ(ran.status, 2) << c.message;
    EXPECT_NE(ran.err.find(c.message), std::string::npos) << ran.err;
  }
}

TEST(Sheet, APdfWithoutChromiumNamesThePackage) {
  const testing::TempDir dir;
  const testing::TempDir empty_path;
  // PATH leads to an empty directory, so the browser is not found there even on a machine that has
  // it.
  const Ran ran = Tool({"sheet", "mwstage", "--transistor", "1", "--freq", "4e8", "--power", "5",
                        "--output", dir.File("sheet.pdf")},
                       {"PATH=" + empty_path.path()});
  EXPECT_EQ(ran.status, 1);
  EXPECT_NE(ran.err.find("install the package chromium"), std::string::npos) << ran.err;
  // One newline means one line of error.
  EXPECT_EQ(std::count(ran.err.begin(), ran.err.end(), '\n'), 1);
  // No PDF may be left behind by the failed run.
  EXPECT_NE(access(dir.File("sheet.pdf").c_str(), F_OK), 0);
}

// The path of `program` on PATH, or empty.
std::string Which(const std::string& program) {
  // The name is pasted into the shell's command as it is, so it must be a plain word. `command -v`
  // prints the path and a newline, which is cut off below.
  const Ran found = RunProcess({"/bin/sh", "-c", "command -v " + program});
  if (found.status != 0 || found.out.empty()) return {};
  return found.out.substr(0, found.out.find('\n'));
}

// The share of pixels of a binary PGM (P5, 8 bits) darker than light grey.
double InkedShare(const std::string& pgm) {
  std::istringstream in(pgm);
  std::string magic;
  int width = 0, height = 0, top = 0;
  in >> magic >> width >> height >> top;
  // A single whitespace character separates the header from the pixels. It is skipped with get,
  // because >> would also swallow first pixels that happen to have the value of a blank.
  in.get();
  // Zero for something that is not such a picture makes the caller's check fail.
  if (magic != "P5" || width <= 0 || height <= 0) return 0.0;
  const std::string pixels = pgm.substr(static_cast<std::size_t>(in.tellg()));
  // char may be signed, and then light pixels would be negative and count as dark without the
  // cast.
  const auto inked = std::count_if(pixels.begin(), pixels.end(),
                                   [](char p) { return static_cast<unsigned char>(p) < 200; });
  return static_cast<double>(inked) / (static_cast<double>(width) * height);
}

// The PNG that headless Chromium takes of the page `html`.
std::string Screenshot(const testing::TempDir& dir, const std::string& html) {
  // The browser's profile goes into the temporary directory, so the user's own is not touched. The
  // picture has one fixed name, so a second call overwrites the first and the bytes must be read
  // before it.
  const Ran png = RunProcess({Which("chromium"), "--headless", "--no-sandbox", "--disable-gpu",
                              "--no-first-run", "--disable-background-networking",
                              "--disable-component-update", "--disable-sync",
                              "--user-data-dir=" + dir.File("profile"), "--window-size=900,1200",
                              "--screenshot=" + dir.File("shot.png"), "file://" + html});
  EXPECT_EQ(png.status, 0) << png.err;
  return ReadFile(dir.File("shot.png"));
}

TEST(Sheet, ChromiumRendersItIntoAPngAndAPdfOfTwoA4PagesHoldingEveryValue) {
  if (Which("chromium").empty() || Which("pdfinfo").empty() || Which("pdftoppm").empty() ||
      Which("pdftotext").empty()) {
    GTEST_SKIP() << "chromium or poppler-utils not installed";
  }
  const testing::TempDir dir;
  for (const SheetCase& c : kCases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(MakeSheet(c, dir.File("sheet.html")).status, 0);
    // Not blank: its picture holds far more than that of an empty page of the same size.
    const std::string image = Screenshot(dir, dir.File("sheet.html"));
    ASSERT_TRUE(image.starts_with("\x89PNG\r\n\x1a\n"));
    // `image` already holds the first picture in memory, so taking the second into the same file
    // does no harm.
    EXPECT_GT(image.size(), 10 * Screenshot(dir, dir.Write("empty.html", "<html></html>")).size());
    const Ran made = MakeSheet(c, dir.File("sheet.pdf"));
    ASSERT_EQ(made.status, 0) << made.err;
    const Ran info = RunProcess({Which("pdfinfo"), dir.File("sheet.pdf")});
    ASSERT_EQ(info.status, 0) << info.err;
    const std::size_t pages = info.out.find("Pages:");
    ASSERT_NE(pages, std::string::npos);
    // The 6 is the length of "Pages:"; stoi skips the blanks that follow and stops after the
    // number.
    EXPECT_LE(std::stoi(info.out.substr(pages + 6)), 2) << info.out;
    EXPECT_NE(info.out.find(" pts (A4)"), std::string::npos) << info.out;
    // Without a name for its output pdftoppm writes to stdout, here the first page in grey. At 30
    // dots per inch an A4 page is about 248 by 351 pixels, enough to tell print from blank paper.
    const Ran page = RunProcess(
        {Which("pdftoppm"), "-r", "30", "-gray", "-f", "1", "-l", "1", dir.File("sheet.pdf")});
    ASSERT_EQ(page.status, 0) << page.err;
    EXPECT_GT(InkedShare(page.out), 0.01);
    const Ran text = RunProcess({Which("pdftotext"), "-layout", dir.File("sheet.pdf"), "-"});
    ASSERT_EQ(text.status, 0) << text.err;
    // The calculation is run again for its row, so the PDF is held to the same values as the HTML.
    for (std::string value : ExpectedValues(Tool(c.inputs).out)) {
      value = value.substr(0, value.find(' '));  // the number; the layout may part it from its unit
      EXPECT_NE(text.out.find(value), std::string::npos) << value;
    }
  }
}

}  // namespace
}  // namespace rfstage
