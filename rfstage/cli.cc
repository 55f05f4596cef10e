#include "rfstage/cli.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>
#include <vector>

#include "rfstage/commands.h"
#include "rfstage/empty_option.h"
#include "rfstage/error_line.h"
#include "rfstage/output_stream.h"
#include "rfstage/progress.h"
#include "rfstage/standard_streams.h"

namespace rfstage {

namespace {

constexpr const char* kStatuses =
    "\nExit status: 0 every point computed (a fault of a calculation is a row, not an error);\n"
    "1 a file that cannot be read or written, or gnuplot that cannot run;\n"
    "2 a usage error: an unknown option or quantity, a malformed value or range, n = 0 or\n"
    "above 10000000, a grid of more than 10^12 points, a value beyond the single range, an\n"
    "unknown transistor (no rows are written).";

constexpr const char* kValues =
    "A VALUES option takes a number (4e8), a range a:b:n of n points with both ends, a range\n"
    "a:b:n:log spaced evenly on a logarithmic scale, or a list a,b,c. Several of them give\n"
    "every combination, the option given last varying fastest.";

// The options every calculating subcommand has.
void AddOutputOptions(CLI::App* command, CommonOptions* options) {
  command
      ->add_option("--format", options->format,
                   "table, csv, json or jsonl (default: table on a terminal, else csv)")
      ->check(CLI::IsMember({"table", "csv", "json", "jsonl"}));
  command
      ->add_option("--sort", options->sort,
                   "order the rows by QUANTITY, largest first; -QUANTITY smallest first")
      ->type_name("QUANTITY");
  command
      ->add_option("--plot", options->plot,
                   "draw these quantities over the input that varies, with gnuplot")
      ->delimiter(',')
      ->allow_extra_args(false)
      ->type_name("Q1,Q2,...");
  command
      ->add_option("--output", options->output,
                   "write the plot into FILE (.svg, .png or .pdf) instead of the terminal")
      ->type_name("FILE");
}

// The options given, by their long names, in the order they stand on the command line.
std::vector<std::string> OrderGiven(const CLI::App& command) {
  std::vector<std::string> order;
  for (const CLI::Option* option : command.parse_order()) {
    order.push_back("--" + option->get_lnames().front());
  }
  return order;
}

// The status after --help or --version was printed: a failure when it could not be written.
int Shown(int status) { return StdoutWritten() ? status : static_cast<int>(Status::kFileError); }

}  // namespace

int Main(int argc, char** argv) {
  OpenStandardStreams();
  CLI::App app{
      "rfstage: the RF power stage calculations of mwstage, hfstage and mwmult from the "
      "command line: sweeps, comparisons, CSV and JSON, plots.",
      "rfstage"};
  app.set_version_flag("--version", std::string("rfstage ") + RFSTAGE_VERSION);
  app.require_subcommand(1);
  app.footer(std::string(kValues) + "\n" + kStatuses);

  CommonOptions common;
  MwstageOptions mw;
  CLI::App* mwstage = app.add_subcommand(
      "mwstage", "microwave amplifier stage (common base or emitter), or its catalogue search");
  mwstage->add_option("--transistor", mw.transistor,
                      "catalogue number, name (11-2Т934Б or 2Т934Б), a part of --parts, all, or "
                      "a list of these");
  mwstage->add_option("--parts", mw.parts, "read the user's transistors from this TOML file")
      ->type_name("FILE");
  mwstage->add_flag("--search", mw.search,
                    "list the records the catalogue search finds for F and P1 instead");
  mwstage->add_option("--freq", mw.F, "F, working frequency in Hz")
      ->type_name("VALUES")
      ->required();
  mwstage->add_option("--power", mw.P1, "P1, output power in W")->type_name("VALUES")->required();
  mwstage->add_option("--supply", mw.U0, "U0, supply voltage in V (default: the transistor's)")
      ->type_name("VALUES");
  mwstage->add_option("--bias", mw.U4, "U4, base bias voltage in V (default 0)")
      ->type_name("VALUES");
  AddOutputOptions(mwstage, &common);
  mwstage->footer(std::string(kValues) + "\n" + kStatuses);

  HfstageOptions hf;
  CLI::App* hfstage = app.add_subcommand(
      "hfstage", "HF amplifier stage at a cut-off angle, or its catalogue search");
  hfstage->add_option("--transistor", hf.transistor,
                      "catalogue number, name (1 -КТ927А or КТ927А), a part of --parts, all, or "
                      "a list of these");
  hfstage->add_option("--parts", hf.parts, "read the user's transistors from this TOML file")
      ->type_name("FILE");
  hfstage->add_flag("--search", hf.search,
                    "list the records the catalogue search finds for F and P1 instead");
  hfstage->add_option("--freq", hf.F, "F, working frequency in Hz")
      ->type_name("VALUES")
      ->required();
  hfstage->add_option("--power", hf.P1, "P1, output power in W")->type_name("VALUES")->required();
  hfstage->add_option("--angle", hf.T, "T, cut-off angle of the collector current in degrees")
      ->type_name("VALUES");
  hfstage->add_option("--supply", hf.E, "E, supply voltage in V (default: the transistor's)")
      ->type_name("VALUES");
  hfstage
      ->add_option("--capacitance", hf.C, "C, emitter capacitance in F (default: the transistor's)")
      ->type_name("VALUES");
  AddOutputOptions(hfstage, &common);
  hfstage->footer(std::string(kValues) + "\n" + kStatuses);

  MwmultOptions mm;
  CLI::App* mwmult = app.add_subcommand("mwmult", "microwave frequency multiplier mode");
  mwmult->add_option("--file", mm.file, "read the nineteen values from this INPUTP.PAR file")
      ->type_name("FILE");
  mwmult
      ->add_option("--set", mm.sets,
                   "set one of the nineteen values (PN U0 FV N Q H U SG FG C1 C2 RB RA RK L1 L2 "
                   "L3 IR T), over the file's; may be given again")
      ->type_name("NAME=VALUES")
      ->allow_extra_args(false);
  mwmult
      ->add_option("--amplitude", mm.IN,
                   "IN, the current amplitude in A to take when the load is too high (where "
                   "the program asks for a smaller one)")
      ->type_name("VALUES");
  AddOutputOptions(mwmult, &common);
  mwmult->footer(std::string(kValues) + "\n" + kStatuses);

  CatalogueOptions cat;
  CLI::App* catalogue =
      app.add_subcommand("catalogue", "the catalogue of mwstage or hfstage, every field");
  catalogue->add_option("program", cat.program, "mwstage or hfstage")
      ->required()
      ->check(CLI::IsMember({"mwstage", "hfstage"}));
  catalogue->add_option("--parts", cat.parts, "add the user's transistors of this TOML file")
      ->type_name("FILE");
  catalogue->add_option("--format", common.format, "table, csv, json or jsonl")
      ->check(CLI::IsMember({"table", "csv", "json", "jsonl"}));
  catalogue->footer(kStatuses);

  if (const std::string name = OptionWithEmptyValue(argc, argv); !name.empty()) {
    ErrorLine(name + ": no value given");
    return static_cast<int>(Status::kUsage);
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return Shown(app.exit(e));
  } catch (const CLI::CallForAllHelp& e) {
    return Shown(app.exit(e));
  } catch (const CLI::CallForVersion& e) {
    return Shown(app.exit(e));
  } catch (const CLI::ParseError& e) {
    ErrorLine(e.what());
    return static_cast<int>(Status::kUsage);
  }
  common.terminal = IsTerminal(stdout);
  // Into a file or a pipe the rows go in large blocks.
  static char buffer[1 << 16];
  if (!common.terminal) std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
  common.progress = IsTerminal(stderr);
  Status status = Status::kOk;
  if (mwstage->parsed()) {
    mw.order = OrderGiven(*mwstage);
    status = RunMwstage(mw, common);
  } else if (hfstage->parsed()) {
    hf.order = OrderGiven(*hfstage);
    status = RunHfstage(hf, common);
  } else if (mwmult->parsed()) {
    mm.order = OrderGiven(*mwmult);
    status = RunMwmult(mm, common);
  } else {
    status = RunCatalogue(cat, common);
  }
  return static_cast<int>(status);
}

}  // namespace rfstage
