// The subcommands of rfstage: each declares its options on the command line, bound to the
// quantities they set, and runs from the parsed options to the rows on stdout.
#ifndef RFSTAGE_COMMANDS_H_
#define RFSTAGE_COMMANDS_H_

#include <CLI/CLI.hpp>
#include <functional>
#include <string>
#include <vector>

#include "hfstage/core.h"
#include "mwmult/quantities.h"
#include "mwstage/core.h"
#include "rfstage/best_point.h"
#include "rfstage/hfstage_sweep.h"
#include "rfstage/input_options.h"
#include "rfstage/mwmult_sweep.h"
#include "rfstage/mwstage_sweep.h"
#include "rfstage/point_inputs.h"
#include "rfstage/status.h"
#include "rfstage/terminal_layout.h"
#include "rfstage/web_server.h"
#include "rfstage/writers.h"

namespace rfstage {

/// The output options every subcommand shares, as parsed.
struct CommonOptions {
  Format format = Format::kCsv;      ///< --format
  CLI::Option* format_option{};      ///< whether --format was given (of the subcommand run)
  std::string sort;                  ///< --sort QUANTITY
  std::vector<std::string> plot;     ///< --plot Q1,Q2
  std::string output;                ///< --output FILE
  bool map = false;                  ///< --map
  std::string program;               ///< the subcommand run ("mwstage")
  std::vector<std::string> columns;  ///< --columns LIST
  bool terminal = false;             ///< whether stdout is a terminal
  bool progress = false;             ///< whether stderr is a terminal
  std::vector<std::string> require;  ///< --require EXPR, each given
  std::string best;                  ///< --best QUANTITY
  bool overall = false;              ///< --overall
};

/// The options of a subcommand that calculates a stage: the transistors and the inputs.
template <class Core>
struct StageOptions {
  CLI::App* app{};                        ///< the subcommand
  std::string transistor;                 ///< --transistor
  CLI::Option* transistor_option{};       ///< the option, for its place on the command line
  std::string parts;                      ///< --parts FILE
  bool search = false;                    ///< --search
  std::vector<InputOption<Core>> inputs;  ///< the core's inputs, one option each
  PointsOption points;                    ///< --points FILE
};

/// rfstage mwstage's options.
using MwstageOptions = StageOptions<mwstage::StageInputs>;
/// rfstage hfstage's options.
using HfstageOptions = StageOptions<hfstage::StageInputs>;

/// The options of `rfstage mwmult`.
struct MwmultOptions {
  CLI::App* app{};                                ///< the subcommand
  std::string file;                               ///< --file INPUTP.PAR
  std::vector<std::string> sets;                  ///< --set NAME=VALUES, in order
  CLI::Option* set_option{};                      ///< the option, for the places of its values
  InputOption<mwmult::ScriptedInputs> amplitude;  ///< --amplitude
};

/// The options of `rfstage catalogue`.
struct CatalogueOptions {
  CLI::App* app{};      ///< the subcommand
  std::string program;  ///< "mwstage" or "hfstage"
  std::string parts;    ///< --parts FILE
};

/// The options of `rfstage serve`.
struct ServeCommandOptions {
  CLI::App* app{};     ///< the subcommand
  ServeOptions serve;     ///< the port, the address and the limits
  bool describe = false;  ///< --describe (hidden): print the command line's description
};

/// Declares `rfstage serve` and its options on `app`.
void DeclareServe(CLI::App& app, ServeCommandOptions* options);
/// rfstage serve: the API takes the subcommands declared on `app`.
Status RunServe(const ServeCommandOptions& options, const CLI::App& app);

/// Declares `rfstage mwstage` and its options on `app`.
void DeclareMwstage(CLI::App& app, MwstageOptions* options, CommonOptions* common);
/// Declares `rfstage hfstage` and its options on `app`.
void DeclareHfstage(CLI::App& app, HfstageOptions* options, CommonOptions* common);
/// Declares `rfstage mwmult` and its options on `app`.
void DeclareMwmult(CLI::App& app, MwmultOptions* options, CommonOptions* common);
/// Declares `rfstage catalogue` and its options on `app`.
void DeclareCatalogue(CLI::App& app, CatalogueOptions* options, CommonOptions* common);

/// rfstage mwstage.
Status RunMwstage(const MwstageOptions& options, const CommonOptions& common);
/// rfstage hfstage.
Status RunHfstage(const HfstageOptions& options, const CommonOptions& common);
/// rfstage mwmult.
Status RunMwmult(const MwmultOptions& options, const CommonOptions& common);
/// rfstage catalogue.
Status RunCatalogue(const CatalogueOptions& options, const CommonOptions& common);

/// The stage sweep of the options of `rfstage mwstage` (not --search) handed to `use`.
Status WithMwstageStages(const MwstageOptions& options,
                         const std::function<Status(const Sweep<MwstageStages>&)>& use);
/// The stage sweep of the options of `rfstage hfstage` (not --search) handed to `use`.
Status WithHfstageStages(const HfstageOptions& options,
                         const std::function<Status(const Sweep<HfstageStages>&)>& use);
/// The sweep of the options of `rfstage mwmult` handed to `use`.
Status WithMwmultModes(const MwmultOptions& options,
                       const std::function<Status(const Sweep<MwmultModes>&)>& use);

/// rfstage catalogue mwstage: the 18 records and the parts of the file `parts` (if any).
Status RunMwstageCatalogue(const std::string& parts, const CommonOptions& common);
/// rfstage catalogue hfstage: the 8 records and the parts of the file `parts` (if any).
Status RunHfstageCatalogue(const std::string& parts, const CommonOptions& common);

/// The text after every subcommand's help: what VALUES are, the exit statuses.
std::string HelpFooter(bool values);

/// Declares --format, --sort, --plot and --output on a calculating subcommand.
void AddOutputOptions(CLI::App* command, CommonOptions* options);

/// Declares --require, --best and --overall (with the output options).
void AddDesignOptions(CLI::App* command, CommonOptions* options);

/// Declares --format alone (for the catalogue).
void AddFormatOption(CLI::App* command, CommonOptions* options);

/// What the output options ask of the rows.
OutputOptions OutputOf(const CommonOptions& common);

/// What the output options ask of the layout.
LayoutAsked LayoutOf(const CommonOptions& common);

/// Checks the output options against the sweep and runs it: the end of every subcommand.
template <Program P>
Status Finish(const Sweep<P>& sweep, const CommonOptions& common) {
  OutputOptions options = OutputOf(common);
  if (Status fits = CheckOutput(sweep.columns(), sweep.shapes(), options); !fits.ok()) {
    return fits;
  }
  // The best points are rows of their own columns, one a transistor (or one in all).
  const bool best = !options.best.empty();
  const std::vector<Column> shown = best ? BestColumns(sweep.columns()) : sweep.columns();
  LayoutAsked asked = LayoutOf(common);
  const bool one_row = best ? GroupsOf(sweep.shapes(), options.overall).count == 1 : OneRow(sweep);
  asked.one_row = asked.terminal && !asked.format_given && options.write_rows && one_row;
  std::string note;
  if (Status laid = LayOut(shown, sweep.shapes(), asked, &options, &note); !laid.ok()) {
    return laid;
  }
  Status ran = options.best.empty() ? RunSweep(sweep, options, stdout)
                                    : RunBest(sweep, options, stdout);
  if (ran.ok()) SayNote(note);
  return ran;
}

}  // namespace rfstage

#endif  // RFSTAGE_COMMANDS_H_
