// rfstage's command line as CLI11 carries it: requirements and conflicts said as
// "OPTION: reason", and a mistyped option, subcommand, quantity or transistor answered with
// the name meant. Each is one line, status 2, no rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rfstage/suggest.h"
#include "rfstage/tests/run_process.h"

namespace rfstage {
namespace {

TEST(Suggest, TheNearestNameWithinTwoEdits) {
  const std::vector<std::string> known = {"--freq", "--power", "--supply", "gain", "KP"};
  EXPECT_EQ(Nearest("--frq", known), "--freq");
  // Case is ignored: counted letter by letter, --FREQ is four changes away from --freq and would
  // lie beyond two edits.
  EXPECT_EQ(Nearest("--FREQ", known), "--freq");
  EXPECT_EQ(Nearest("--pwoer", known), "--power");  // two letters swapped: one edit
  EXPECT_EQ(Nearest("gian", known), "gain");
  // An empty string means that no name is near enough to offer.
  EXPECT_EQ(Nearest("--colour", known), "");
  EXPECT_EQ(Nearest("K", known), "");  // one letter is not enough to guess from
}

TEST(CommandLine, ErrorsSayTheOptionAndWhatWasMeant) {
  // The last case passes an empty string as the value of --supply: it must be answered as no value
  // given, not treated as an option left out.
  const struct {
    // The mistyped subcommand comes without --freq and --power, so it has to be reported before
    // required options are looked for.
    std::vector<std::string> args;
    const char* line;  // the whole error line
  } cases[] = {
      {{"mwstage", "--transistor", "11", "--frq", "4e8", "--power", "10"},
       "rfstage: unknown option --frq; did you mean --freq?\n"},
      {{"mwstge", "--transistor", "11"},
       "rfstage: unknown subcommand mwstge; did you mean mwstage?\n"},
      {{"mwstage", "--transistor", "11", "--power", "10"}, "rfstage: --freq: required\n"},
      {{"hfstage", "--transistor", "1", "--freq", "3e7", "--power", "50"},
       "rfstage: --angle: required by --transistor\n"},
      {{"mwstage", "--search", "--supply", "12", "--freq", "4e8", "--power", "10"},
       "rfstage: --supply: not with --search\n"},
      {{"mwstage", "--transistor", "11", "--freq", "4e8", "--power", "10", "--sort", "gian"},
       "rfstage: --sort: no quantity \"gian\" in the rows of this command; did you mean gain?\n"},
      {{"mwstage", "--transistor", "11", "--freq", "1e8:1e9:3", "--power", "10", "--plot",
        "efficency"},
       "rfstage: --plot: no quantity \"efficency\" in the rows of this command; did you mean "
       "efficiency?\n"},
      {{"mwstage", "--transistor", "2Т934ББ", "--freq", "4e8", "--power", "10"},
       "rfstage: --transistor: no transistor \"2Т934ББ\" in the catalogue; did you mean "
       "11-2Т934Б? (rfstage catalogue mwstage lists them)\n"},
      {{"hfstage", "--transistor", "9", "--freq", "3e7", "--power", "50", "--angle", "90"},
       "rfstage: --transistor: there is no catalogue number 9 (rfstage catalogue hfstage lists "
       "them)\n"},
      {{"mwstage", "--transistor", "11", "--freq", "4e8", "--power", "10", "--format", "xml"},
       "rfstage: --format: \"xml\" is not a format: table, csv, json, jsonl or report\n"},
      {{"mwstage", "--transistor", "11", "--freq", "4e8", "--power", "10", "--supply", ""},
       "rfstage: --supply: no value given\n"},
  };
  for (const auto& c : cases) {
    // Copied because the cases are const; the program's path has to stand first, before the
    // subcommand.
    std::vector<std::string> argv = c.args;
    argv.insert(argv.begin(), RFSTAGE_BINARY);
    const testing::Ran ran = testing::RunProcess(argv);
    EXPECT_EQ(ran.status, 2) << c.line;
    // Stdout stays empty, so a reader of the rows gets nothing to mistake for a result.
    EXPECT_EQ(ran.out, "") << c.line;
    // Equality with the full text, line end included, also rules out a second line such as a usage
    // summary.
    EXPECT_EQ(ran.err, c.line);
  }
}

}  // namespace
}  // namespace rfstage
