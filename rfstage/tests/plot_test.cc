// rfstage's plots as a reader sees them: the SVG parsed with expat for its title, axis labels,
// curves, marks and reserve line; families of curves and maps over two inputs; the text plot
// at the terminal's size; and the layout's own rules (prefixes, axes, marks).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#ifdef RFSTAGE_HAVE_EXPAT
#include <expat.h>
#endif

#include "rfstage/plot_feed.h"
#include "rfstage/plot_layout.h"
#include "rfstage/tests/run_process.h"

namespace rfstage {
namespace {

using testing::Ran;
using testing::RunProcess;
using testing::TempDir;

// The binary's path goes in front of the arguments. Both empty strings stand for no standard input
// text and the current directory, so tests that write files must pass absolute paths from a
// TempDir.
Ran Tool(std::vector<std::string> args, const std::vector<std::string>& environment = {}) {
  args.insert(args.begin(), RFSTAGE_BINARY);
  return RunProcess(args, "", "", environment);
}

// Splits PATH at its colons and asks for an executable gnuplot in each folder; an unset PATH falls
// back to the two usual folders.
bool HaveGnuplot() {
  const char* path = std::getenv("PATH");
  std::stringstream folders(path != nullptr ? path : "/usr/bin:/bin");
  for (std::string folder; std::getline(folders, folder, ':');) {
    if (access((folder + "/gnuplot").c_str(), X_OK) == 0) return true;
  }
  return false;
}

// GTEST_SKIP returns from the function it stands in, so this belongs directly in a test's body,
// before any drawing. In a helper it would leave the helper alone and the test would go on.
#define REQUIRE_GNUPLOT() \
  if (!HaveGnuplot()) GTEST_SKIP() << "gnuplot is not installed"

// A point drawn: the translation of a <use> of a point symbol.
struct Spot {
  double x = 0.0;
  double y = 0.0;
};

// One curve of a gnuplot SVG: the <g id="gnuplot_plot_N"> with its title (the legend's
// text), its points (the last is the legend's sample) and the d of its paths.
struct Curve {
  std::string title;
  std::vector<Spot> points;
  std::vector<std::string> paths;
};

// What a reader sees of an SVG plot: every text and every curve.
struct Svg {
  // Set by Parse once expat has accepted the whole document. Texts and curves gathered before a
  // syntax error stay in place, so check this before relying on them.
  bool parsed = false;
  // Kept in document order with the spaces that pad them, which is why HasText trims before it
  // compares.
  std::vector<std::string> texts;
  std::vector<Curve> curves;
  std::size_t filled = 0;  // polygons filled with a colour (a map's cells)
  /// The curve of this title, or nullptr.
  const Curve* Find(const std::string& title) const {
    // Titles are compared byte for byte and the first match wins. The pointer refers into
    // `curves`, so it lasts only as long as this Svg does.
    for (const Curve& curve : curves) {
      if (curve.title == title) return &curve;
    }
    return nullptr;
  }
  /// Whether some text is `text`, spaces around it aside.
  bool HasText(const std::string& text) const {
    return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) {
      // A text of nothing but spaces gives npos here, and the test that follows must come before
      // substr, which would throw for that position. For " eta " the first character is at 1 and
      // the last at 3, so 3 - 1 + 1 = 3 characters are compared.
      const std::size_t from = t.find_first_not_of(' ');
      return from != std::string::npos &&
             t.substr(from, t.find_last_not_of(' ') - from + 1) == text;
    });
  }
  /// The titles of the curves.
  std::vector<std::string> Titles() const {
    std::vector<std::string> titles;
    for (const Curve& curve : curves) titles.push_back(curve.title);
    return titles;
  }
};

#ifdef RFSTAGE_HAVE_EXPAT
// The state that the expat callbacks share: Start opens curves and chooses what to collect, the
// character handler fills `text`, and End stores it in `svg`.
struct SvgParse {
  Svg svg;
  // Start raises this before it looks at an element and End lowers it last, so both see the same
  // depth for the same element, 1 for the root.
  int depth = 0;
  // The depth of the open curve group, or -1 outside one; a real element's depth is at least 1, so
  // -1 never matches.
  int curve_depth = -1;
  // Names the kind of element whose characters are being collected; with kNothing the character
  // handler drops what it is given.
  enum class In { kNothing, kTitle, kText } in = In::kNothing;
  std::string text;
};

std::string Attribute(const XML_Char** attributes, const std::string& name) {
  // Expat passes names and values in turn, ended by a null pointer, hence the step of two. A
  // missing attribute and an empty one both come back as an empty string.
  for (int i = 0; attributes[i] != nullptr; i += 2) {
    if (name == attributes[i]) return attributes[i + 1];
  }
  return {};
}

void Start(void* data, const XML_Char* name, const XML_Char** attributes) {
  auto* p = static_cast<SvgParse*>(data);
  ++p->depth;
  const std::string element = name;
  if (element == "g" && Attribute(attributes, "id").rfind("gnuplot_plot_", 0) == 0) {
    // Everything until this group closes belongs to the curve added on the next line, so the other
    // branches can use curves.back().
    p->curve_depth = p->depth;
    p->svg.curves.emplace_back();
  } else if (element == "title" && p->curve_depth >= 0 && p->depth == p->curve_depth + 1) {
    // Only a title directly under the group names the curve: with the group at depth 3, that is a
    // title at depth 4. Titles elsewhere are ignored.
    p->in = SvgParse::In::kTitle;
  } else if (element == "text") {
    // Texts are collected inside curve groups as well as outside, so HasText can also find the
    // names in the legend.
    p->in = SvgParse::In::kText;
  }
  // Each opening tag empties the buffer, so the blanks and text of earlier elements do not leak
  // into the next title or text.
  p->text.clear();
  const bool in_curve = p->curve_depth >= 0;
  if (element == "use" && in_curve) {
    const std::string transform = Attribute(attributes, "transform");
    Spot spot;
    // Both numbers must be read for the point to count. Anything after them, such as a scale, is
    // ignored, and a transform that does not begin with translate adds no point.
    if (std::sscanf(transform.c_str(), "translate(%lf,%lf)", &spot.x, &spot.y) == 2) {
      p->svg.curves.back().points.push_back(spot);
    }
  }
  if (element == "path" && in_curve)
    p->svg.curves.back().paths.push_back(Attribute(attributes, "d"));
  // Counted wherever it occurs, not just within curves. The prefix takes fills written as rgb(...)
  // and leaves out others, such as none.
  if (element == "polygon" && Attribute(attributes, "fill").rfind("rgb", 0) == 0) ++p->svg.filled;
}

void End(void* data, const XML_Char* name) {
  auto* p = static_cast<SvgParse*>(data);
  const std::string element = name;
  if (element == "title" && p->in == SvgParse::In::kTitle) {
    // kTitle is set only inside a curve group, so there is a last curve and it is the one being
    // named.
    p->svg.curves.back().title = p->text;
    p->in = SvgParse::In::kNothing;
  } else if (element == "text" && p->in == SvgParse::In::kText) {
    p->svg.texts.push_back(p->text);
    p->in = SvgParse::In::kNothing;
  }
  // This comparison has to precede the decrement. With the group at depth 3, lowering the depth
  // first would make the end of its first child at depth 4 look like the end of the group, and
  // later points would be lost.
  if (p->depth == p->curve_depth) p->curve_depth = -1;
  --p->depth;
}

Svg Parse(const std::string& text) {
  SvgParse parse;
  XML_Parser parser = XML_ParserCreate(nullptr);
  // The parser keeps a bare pointer to the local `parse`, which is sound because the parser is
  // freed before this function returns.
  XML_SetUserData(parser, &parse);
  XML_SetElementHandler(parser, Start, End);
  // Expat may deliver one text in several pieces, so they are appended, and End takes the whole.
  // The lambda captures nothing, which lets it convert to the C function pointer expat wants.
  XML_SetCharacterDataHandler(parser, [](void* data, const XML_Char* s, int length) {
    auto* p = static_cast<SvgParse*>(data);
    if (p->in != SvgParse::In::kNothing) p->text.append(s, static_cast<std::size_t>(length));
  });
  // The final 1 says that no more input follows, so a document cut off in the middle is an error
  // and not one still waiting for its rest.
  parse.svg.parsed =
      XML_Parse(parser, text.data(), static_cast<int>(text.size()), 1) == XML_STATUS_OK;
  XML_ParserFree(parser);
  return parse.svg;
}

// The SVG that rfstage draws for these arguments (and --output FILE.svg).
Svg Drawn(std::vector<std::string> args) {
  // The plot is read and parsed while this directory is in scope, and the result is returned by
  // value, holding nothing that refers to the file.
  TempDir dir;
  args.insert(args.end(), {"--output", dir.File("plot.svg")});
  const Ran ran = Tool(args);
  // EXPECT rather than ASSERT, because the ASSERT macros return without a value and so compile
  // only in functions that return void.
  EXPECT_EQ(ran.status, 0) << ran.err;
  EXPECT_EQ(ran.err, "");
  Svg svg = Parse(dir.Read("plot.svg"));
  EXPECT_TRUE(svg.parsed);
  return svg;
}

// hfstage's record 1 over the cut-off angle: at 60 to 75 degrees it fails check 5 (four of
// the thirteen points), from 80 degrees on it has its values.
const std::vector<std::string> kAngles = {"hfstage", "--transistor", "1",       "--freq",   "3e7",
                                          "--power", "50",           "--angle", "60:120:13"};

// The list is taken by value, so the shared kAngles stays as it is and each test adds its options
// to a copy.
std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

TEST(Plot, TheTitleNamesTheProgramTheTransistorAndTheInputsHeldFixed) {
  REQUIRE_GNUPLOT();
  // The angle is the input that varies, so it is missing from the expected title, while F and P1,
  // held at one value, are in it.
  const Svg svg = Drawn(With(kAngles, {"--plot", "eta"}));
  EXPECT_TRUE(svg.HasText("rfstage hfstage: 1 -КТ927А, F = 30 MHz, P1 = 50 W"));
  // Several transistors: none in the title, a curve each.
  const Svg several = Drawn(
      {"mwstage", "--transistor", "11,12", "--freq", "1e8:1e9:5", "--power", "10", "--plot", "KP"});
  // HasText compares the whole text, so a title that also named a transistor or the varying
  // frequency would fail here.
  EXPECT_TRUE(several.HasText("rfstage mwstage: P1 = 10 W"));
}

TEST(Plot, TheAxesAreLabelledWithTheQuantitysMeaningAndItsUnitWithAPrefix) {
  REQUIRE_GNUPLOT();
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> labels;
  } cases[] = {
      {{"mwstage", "--transistor", "11", "--freq", "1e8:4e8:4", "--power", "10", "--plot", "P0"},
       {"working frequency F, MHz", "consumed power P0, W"}},
      {{"hfstage", "--transistor", "1", "--freq", "3e7", "--power", "50", "--angle", "90",
        "--capacitance", "1e-9:3e-9:3", "--plot", "KP"},
       {"emitter capacitance C, nF", "power gain KP"}},
      {With(kAngles, {"--plot", "P0"}), {"cut-off angle of the collector current T, °"}},
      {{"mwstage", "--transistor", "11", "--power", "0.5,0.75", "--freq", "1e9:1.2e9:3", "--plot",
        "P0"},
       {"working frequency F, GHz", "P1 = 500 mW", "P1 = 750 mW"}},
  };
  // The prefixes follow the size of the values: frequencies up to 4e8 Hz read in MHz, those up to
  // 1.2e9 Hz in GHz, capacitances up to 3e-9 F in nF. In the last case the powers 0.5 and 0.75 W
  // name the curves, in mW.
  for (const auto& c : cases) {
    const Svg svg = Drawn(c.args);
    for (const std::string& label : c.labels) {
      EXPECT_TRUE(svg.HasText(label)) << label << " not among:\n"
                                      << ::testing::PrintToString(svg.texts);
    }
  }
}

TEST(Plot, QuantitiesOfDifferentUnitsOrSizesHaveAxesOfTheirOwn) {
  REQUIRE_GNUPLOT();
  // A gain of some 20 and an efficiency of some 0.65 have no unit, but not one axis.
  const Svg two = Drawn(With(kAngles, {"--plot", "KP,eta"}));
  EXPECT_TRUE(two.HasText("power gain KP"));
  EXPECT_TRUE(two.HasText("efficiency eta"));
  const Svg three = Drawn(With(kAngles, {"--plot", "eta,KP,P0,PD"}));
  EXPECT_TRUE(three.HasText("efficiency eta"));
  EXPECT_TRUE(three.HasText("power gain KP"));
  EXPECT_TRUE(three.HasText("P0, PD, W"));  // one axis for the two powers
  // Here the two powers, which share an axis, carry their column name and meaning in the legend,
  // while eta and KP go by their name alone.
  for (const char* curve : {"eta", "KP", "P0_W consumed power", "PD_W dissipated power"}) {
    EXPECT_NE(three.Find(curve), nullptr) << curve;
  }
}

TEST(Plot, ACurveForEachQuantityAndTransistor) {
  REQUIRE_GNUPLOT();
  const Svg svg = Drawn({"mwstage", "--transistor", "10,11,12", "--freq", "1e8:1e9:7:log",
                         "--power", "10", "--plot", "KP,eta"});
  // Two quantities for three transistors make six titles, each of which must occur exactly once.
  std::vector<std::string> wanted;
  for (const char* quantity : {"KP", "eta"}) {
    for (const char* name : {"10-2Т934А", "11-2Т934Б", "12-2Т934В"}) {
      wanted.push_back(std::string(quantity) + ", " + name);
    }
  }
  const std::vector<std::string> titles = svg.Titles();
  for (const std::string& title : wanted) {
    EXPECT_EQ(std::count(titles.begin(), titles.end(), title), 1) << title;
    const Curve* curve = svg.Find(title);
    ASSERT_NE(curve, nullptr) << title;
    EXPECT_EQ(curve->paths.size(), 1u) << title;  // one line, with its legend's sample
    EXPECT_EQ(curve->points.size(), 7u + 1u) << title;
  }
}

TEST(Plot, AFailedPointIsAGapMarkedOnTheAxisByItsKindNeverAValueOfZero) {
  REQUIRE_GNUPLOT();
  const Svg svg = Drawn(With(kAngles, {"--plot", "eta"}));
  // The sweep has thirteen points and four fail check 5, which leaves nine with a value.
  const Curve* eta = svg.Find("eta");
  ASSERT_NE(eta, nullptr);
  EXPECT_EQ(eta->points.size(), 9u + 1u);  // the nine points with values, and the legend's
  const Curve* check = nullptr;
  for (const Curve& curve : svg.curves) {
    // Matched by its beginning, because the check's own wording follows the number.
    if (curve.title.rfind("check 5: ", 0) == 0) check = &curve;
  }
  ASSERT_NE(check, nullptr) << "no mark named by its check";
  ASSERT_EQ(check->points.size(), 4u + 1u);
  double lowest = 0.0;  // the lowest point of the curve on the page (SVG y grows downwards)
  // The last point is the legend's sample and is left out. Writing i + 1 < size() instead of
  // size() - 1 keeps an empty list from wrapping round to a huge unsigned bound.
  for (std::size_t i = 0; i + 1 < eta->points.size(); ++i) {
    lowest = std::max(lowest, eta->points[i].y);
  }
  for (std::size_t i = 0; i + 1 < check->points.size(); ++i) {
    EXPECT_EQ(check->points[i].y, check->points[0].y) << "the marks sit in one row on the axis";
    // Y grows downwards, so a greater y than the curve's lowest point means the mark is drawn
    // beneath the whole curve.
    EXPECT_GT(check->points[i].y, lowest) << "a mark is below the curve";
  }
  // The efficiency lies near 0.6 to 0.72: with no point at 0 the axis does not reach it.
  EXPECT_FALSE(svg.HasText("0"));
  // Tick labels are compared whole, so a label such as 0.65 does not count as either of these.
  EXPECT_FALSE(svg.HasText("0.1"));
}

TEST(Plot, AReserveIsDrawnWithTheLineOfReserveOne) {
  REQUIRE_GNUPLOT();
  const Svg svg = Drawn(With(kAngles, {"--plot", "res_U0,res_I6,res_U3"}));
  const Curve* line = svg.Find("reserve = 1");
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(svg.HasText("reserves res_U0, res_I6, res_U3"));
  // A path "M x,y L x,y ...": the line (after the legend's sample) keeps one y.
  ASSERT_EQ(line->paths.size(), 1u);
  std::vector<double> ys;
  std::istringstream path(line->paths[0]);
  // Steps are separated by blanks, and only those with a comma hold a point: "L5,7.25" gives 7.25.
  // Tokens without one are passed over.
  for (std::string step; path >> step;) {
    const std::size_t comma = step.find(',');
    if (comma != std::string::npos) ys.push_back(std::stod(step.substr(comma + 1)));
  }
  // Two ends of the legend's sample and at least two of the line itself.
  ASSERT_GE(ys.size(), 4u);
  // Entries 0 and 1 belong to the legend's sample, at another height, so the comparison starts
  // from entry 2.
  for (std::size_t i = 2; i < ys.size(); ++i) EXPECT_NEAR(ys[i], ys[2], 0.05) << i;
  // No reserve, no line.
  EXPECT_EQ(Drawn(With(kAngles, {"--plot", "eta"})).Find("reserve = 1"), nullptr);
}

TEST(Plot, TwoVaryingInputsMakeAFamilyOfCurvesOnePerValueOfTheSlowerOne) {
  REQUIRE_GNUPLOT();
  const Svg svg = Drawn({"hfstage", "--transistor", "1", "--freq", "3e7", "--power", "20,50,80",
                         "--angle", "60:120:13", "--plot", "eta"});
  // The angle is given last and becomes x, so the three powers, which vary more slowly, name the
  // curves.
  for (const char* title : {"P1 = 20 W", "P1 = 50 W", "P1 = 80 W"}) {
    const Curve* curve = svg.Find(title);
    ASSERT_NE(curve, nullptr) << title;
    EXPECT_EQ(curve->paths.size(), 1u);
  }
  EXPECT_TRUE(svg.HasText("cut-off angle of the collector current T, °"));
  // The input given last varies fastest: it is x, the other one names the curves.
  const Svg swapped = Drawn({"hfstage", "--transistor", "1", "--freq", "3e7", "--angle", "90,120",
                             "--power", "20:80:7", "--plot", "eta"});
  EXPECT_NE(swapped.Find("T = 90 °"), nullptr);
  EXPECT_NE(swapped.Find("T = 120 °"), nullptr);
  EXPECT_TRUE(swapped.HasText("output power P1, W"));
}

TEST(Plot, AMapHasTheQuantityInColoursWithItsContours) {
  REQUIRE_GNUPLOT();
  const Svg svg = Drawn({"hfstage", "--transistor", "1", "--freq", "3e7", "--power", "20:80:7",
                         "--angle", "60:120:13", "--plot", "eta", "--map"});
  EXPECT_NE(svg.Find("contours of eta"), nullptr);
  EXPECT_TRUE(svg.HasText("cut-off angle of the collector current T, °"));
  EXPECT_TRUE(svg.HasText("output power P1, W"));
  EXPECT_TRUE(svg.HasText("efficiency eta"));
  // The grid has 7 x 13 = 91 points, some of which fail and leave cells out, so the test sets a
  // lower bound rather than an exact count.
  EXPECT_GE(svg.filled, 30u);  // the cells of the grid that have values
  bool check = false;
  for (const Curve& curve : svg.curves) check = check || curve.title.rfind("check 5: ", 0) == 0;
  EXPECT_TRUE(check) << "the failed points are marked on the map";
}
#endif  // RFSTAGE_HAVE_EXPAT

TEST(Plot, FamiliesAndMapsThatCannotBeDrawnAreUsageErrors) {
  // These requests are turned down as usage errors, with status 2, so the test asks for neither
  // gnuplot nor expat.
  const std::vector<std::string> base = {"hfstage", "--transistor", "1", "--freq", "3e7"};
  const struct {
    std::vector<std::string> more;
    std::string start;
  } cases[] = {
      {{"--power", "20,50", "--angle", "60:120:5", "--plot", "eta,KP", "--map"},
       "rfstage: --map: maps one quantity"},
      {{"--power", "50", "--angle", "60:120:5", "--plot", "eta", "--map"},
       "rfstage: --map: needs two inputs that vary"},
      {{"--power", "50", "--angle", "60:120:5", "--map"}, "rfstage: --map: "},
      {{"--power", "20,50", "--angle", "60:120:5", "--supply", "20,28", "--plot", "eta"},
       "rfstage: --plot: more than two inputs vary"},
      {{"--power", "20,50", "--angle=-60:-120:5:log", "--plot", "eta"}, "rfstage: --angle: "},
      {{"--power=-20:-50:3:log", "--angle", "60:120:5", "--plot", "eta", "--map"},
       "rfstage: --power: "},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = base;
    args.insert(args.end(), c.more.begin(), c.more.end());
    const Ran ran = Tool(args);
    EXPECT_EQ(ran.status, 2) << c.start << ": " << ran.err;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // the rest of the message is free to change.
    EXPECT_EQ(ran.err.rfind(c.start, 0), 0u) << ran.err;
    EXPECT_EQ(std::count(ran.err.begin(), ran.err.end(), '\n'), 1) << ran.err;
    EXPECT_EQ(ran.out, "");
  }
  // Kept apart from the table because it needs two transistors, and the table's base arguments
  // name one.
  const Ran transistors = Tool({"mwstage", "--transistor", "11,12", "--freq", "1e8:1e9:3",
                                "--power", "5,10", "--plot", "KP", "--map"});
  EXPECT_EQ(transistors.status, 2);
  EXPECT_EQ(transistors.err.rfind("rfstage: --map: maps one transistor", 0), 0u) << transistors.err;
}

// The widest line and the number of lines of a text.
std::pair<std::size_t, std::size_t> Extent(const std::string& text) {
  std::size_t widest = 0;
  std::size_t lines = 0;
  std::istringstream in(text);
  // A last line without a line end still counts, so "ab\ncd" and "ab\ncd\n" are both two lines,
  // and an empty text gives 0 and 0.
  for (std::string line; std::getline(in, line); ++lines) {
    std::size_t width = 0;  // characters, not bytes: the Cyrillic of a name is two bytes each
    // The form feed that starts a page of gnuplot's text terminal takes no column.
    for (const unsigned char c : line) width += (c & 0xC0) != 0x80 && c != '\f' ? 1 : 0;
    widest = std::max(widest, width);
  }
  return {widest, lines};
}

TEST(Plot, TheTextPlotIsTheSizeOfTheTerminal) {
  REQUIRE_GNUPLOT();
  const std::vector<std::string> sweep = {
      "mwstage", "--transistor", "11", "--freq", "1e8:1e9:5", "--power", "10", "--plot", "KP"};
  // The variables are set in every case, even if to nothing, so the size of the terminal that runs
  // the tests cannot leak in. In the last case the unusable width goes with the default height of
  // 24, not the 9 given.
  const struct {
    std::vector<std::string> environment;
    std::size_t columns;
    std::size_t rows;
  } cases[] = {
      {{"COLUMNS=", "LINES="}, 80, 24},  // unknown: 80 by 24
      {{"COLUMNS=60", "LINES=20"}, 60, 20},
      {{"COLUMNS=132", "LINES=40"}, 132, 40},
      {{"COLUMNS=wide", "LINES=9"}, 80, 24},  // not a size: as unknown
  };
  for (const auto& c : cases) {
    const Ran ran = Tool(sweep, c.environment);  // stdout a pipe: no terminal size to ask
    ASSERT_EQ(ran.status, 0) << ran.err;
    const auto [widest, lines] = Extent(ran.out);
    EXPECT_EQ(widest, c.columns) << c.environment[0];
    // For 24 rows the plot has 23 lines.
    EXPECT_EQ(lines, c.rows - 1) << c.environment[0];  // a line left for the prompt
  }
}

TEST(Plot, ALogarithmicAxisHasItsDecadesAndMinorTicks) {
  REQUIRE_GNUPLOT();
  TempDir dir;
  const std::string keeper =
      dir.Write("gnuplot", "#!/bin/sh\ntee " + dir.File("script.gp") + " | exec gnuplot\n");
  // The file must be executable, or rfstage could not run it as its gnuplot.
  ASSERT_EQ(chmod(keeper.c_str(), 0755), 0);
  const Ran ran = Tool({"mwstage", "--transistor", "11", "--freq", "1e8:1e10:9:log", "--power",
                        "10", "--plot", "KP", "--output", dir.File("plot.svg")},
                       {"RFSTAGE_GNUPLOT=" + keeper});
  ASSERT_EQ(ran.status, 0) << ran.err;
  const std::string script = dir.Read("script.gp");
  // The two settings must follow each other directly, since they are looked for as one string.
  EXPECT_NE(script.find("set logscale x 10\nset mxtics 10\n"), std::string::npos) << script;
#ifdef RFSTAGE_HAVE_EXPAT
  const Svg svg = Parse(dir.Read("plot.svg"));
  // The decades 1e8, 1e9 and 1e10 Hz read in MHz. Going by the largest value alone, 1e10 Hz would
  // be 10 GHz, so this logarithmic axis does not take its prefix from the top of its range.
  for (const char* tick : {"100", "1000", "10000"}) EXPECT_TRUE(svg.HasText(tick)) << tick;
  EXPECT_TRUE(svg.HasText("working frequency F, MHz"));
#endif
}

TEST(PlotLayout, ScalesTakeThePrefixThatLeavesOneToAThousand) {
  // The cases cover the edges: 999e6 Hz stays 999 MHz while 1e9 Hz becomes 1 GHz, zero keeps the
  // plain unit, a quantity without a unit gets no prefix however large, and 1e20 Hz stops at the
  // largest prefix, THz.
  const struct {
    kit::Unit unit;
    double largest;
    double factor;
    std::string text;
  } cases[] = {
      {kit::Unit::kHertz, 4e8, 1e6, "MHz"},     {kit::Unit::kHertz, 1e9, 1e9, "GHz"},
      {kit::Unit::kHertz, 999e6, 1e6, "MHz"},   {kit::Unit::kFarad, 2.85e-9, 1e-9, "nF"},
      {kit::Unit::kFarad, 12e-12, 1e-12, "pF"}, {kit::Unit::kWatt, 0.02, 1e-3, "mW"},
      {kit::Unit::kWatt, 50, 1, "W"},           {kit::Unit::kOhm, 4700, 1e3, "kΩ"},
      {kit::Unit::kHenry, 3.1e-9, 1e-9, "nH"},  {kit::Unit::kAmpere, 2e-6, 1e-6, "µA"},
      {kit::Unit::kDegree, 120, 1, "°"},        {kit::Unit::kNone, 4e5, 1, ""},
      {kit::Unit::kHertz, 0, 1, "Hz"},          {kit::Unit::kHertz, 1e20, 1e12, "THz"},
  };
  for (const auto& c : cases) {
    const SiScale scale = ScaleFor(c.unit, c.largest);
    EXPECT_DOUBLE_EQ(scale.factor, c.factor) << c.largest << " " << c.text;
    EXPECT_EQ(UnitText(c.unit, scale), c.text) << c.largest;
  }
}

TEST(PlotLayout, QuantitiesShareAnAxisByUnitAndSize) {
  const std::vector<PlotQuantity> quantities = {{"KP", "power gain", kit::Unit::kNone},
                                                {"eta", "efficiency", kit::Unit::kNone},
                                                {"P0_W", "consumed power", kit::Unit::kWatt},
                                                {"res_U0", "reserve", kit::Unit::kNone},
                                                {"PD_W", "dissipated power", kit::Unit::kWatt},
                                                {"res_I6", "reserve", kit::Unit::kNone},
                                                {"K1", "a ratio", kit::Unit::kNone}};
  // Runs parallel to `quantities`: ranges[i] holds the extent of quantities[i], and
  // GroupQuantities refers to both by that index.
  std::vector<ValueRange> ranges(quantities.size());
  for (const auto& [i, low, high] :
       std::vector<std::tuple<std::size_t, double, double>>{{0, 12, 26},
                                                            {1, 0.59, 0.72},
                                                            {2, 69, 85},
                                                            {3, 1.1, 1.3},
                                                            {4, 19, 35},
                                                            {5, 3, 12},
                                                            {6, 5, 9}}) {
    // Each Take widens the range to include the value, so the two ends are enough to describe a
    // whole curve.
    ranges[i].Take(low);
    ranges[i].Take(high);
  }
  const std::vector<PlotGroup> groups = GroupQuantities(quantities, ranges);
  // ASSERT, because the lines below index up to groups[3]. The groups come in the order of their
  // first members: K1, though last in the list, joins KP in the first group.
  ASSERT_EQ(groups.size(), 4u);
  EXPECT_EQ(groups[0].members, (std::vector<std::size_t>{0, 6}));  // KP and K1: alike in size
  EXPECT_EQ(groups[1].members, (std::vector<std::size_t>{1}));     // eta: ten times smaller
  EXPECT_EQ(groups[2].members, (std::vector<std::size_t>{2, 4}));  // the watts
  EXPECT_EQ(groups[3].members, (std::vector<std::size_t>{3, 5}));  // the reserves, any size
  EXPECT_TRUE(groups[3].reserve);
  // Quantities that share an axis are listed by name with the unit; one alone also has its
  // meaning. The second label is scaled for 0.5 W, hence mW.
  EXPECT_EQ(AxisLabel({&quantities[2], &quantities[4]}, groups[2].scale), "P0, PD, W");
  EXPECT_EQ(AxisLabel({&quantities[2]}, ScaleFor(kit::Unit::kWatt, 0.5)), "consumed power P0, mW");
}

TEST(PlotLayout, ARowIsMarkedByItsWarningsChecksStopsAndFaults) {
  const std::vector<Column> columns = {
      {"F_Hz", ColumnKind::kNumber, {}},        {"warnings", ColumnKind::kText, {}},
      {"check_number", ColumnKind::kWhole, {}}, {"check", ColumnKind::kText, {}},
      {"stop", ColumnKind::kText, {}},          {"error", ColumnKind::kWhole, {}}};
  // Fills in the columns above in their order, with a fixed frequency first. An argument of {}
  // leaves its cell empty, which means that nothing of that kind happened.
  const auto row = [](Cell warnings, Cell number, Cell check, Cell stop, Cell error) {
    return Row{4e8f, warnings, number, check, stop, error};
  };
  // A warning leaves the point's value in the curve, while a check, a stop or a fault makes a gap.
  // In the warnings text, semicolons separate the entries and what follows a comma is detail, so
  // "A; B, RST=1.5" yields the marks A and B.
  const struct {
    Row row;
    bool gap;
    std::vector<std::string> kinds;
  } cases[] = {
      {row({}, {}, {}, {}, {}), false, {}},
      {row(std::string("A; B, RST=1.5"), {}, {}, {}, {}), false, {"warning: A", "warning: B"}},
      {row({}, std::int64_t{5}, std::string("BASE"), {}, {}), true, {"check 5: BASE"}},
      {row({}, {}, {}, std::string("NO"), {}), true, {"stop: NO"}},
      {row({}, {}, {}, {}, std::int64_t{3}), true, {"fault 3"}},
  };
  for (const auto& c : cases) {
    const RowMarks marks = MarksOf(columns, c.row);
    EXPECT_EQ(marks.gap, c.gap);
    EXPECT_EQ(marks.kinds, c.kinds);
  }
}

}  // namespace
}  // namespace rfstage
