/*
 * Declares the options that subcommands share and translates their parsed values into what the
 * writers and the layout need. The Add functions bind each option to a field of CommonOptions by
 * address, so that struct must stay in place until parsing is over. Afterwards OutputOf and
 * LayoutOf read it, and both consult format_option, because the format field alone cannot tell a
 * given --format from its default.
 */
#include "rfstage/commands.h"

#include <map>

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
    "every combination, the option given last varying fastest. A number may end in an SI\n"
    "prefix (f p n u m k M G T; m milli, M mega) and its quantity's unit: 400MHz, 65p, 1.5kOhm.";

// The formats by name.
const std::map<std::string, Format> kFormats = {{"table", Format::kTable},
                                                {"csv", Format::kCsv},
                                                {"json", Format::kJson},
                                                {"jsonl", Format::kJsonl},
                                                {"report", Format::kReport}};

// The format's name into its number, as the option's enum takes it.
CLI::Validator FormatNames() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        // The lookup is exact, so "CSV" in capitals is refused.
        const auto found = kFormats.find(text);
        if (found == kFormats.end()) {
          return "\"" + text + "\" is not a format: table, csv, json, jsonl or report";
        }
        // CLI11 converts the text after the validator has changed it, and an empty return value
        // means success. The name is therefore replaced by its enum number here.
        text = std::to_string(static_cast<int>(found->second));
        return "";
      },
      "");
}

}  // namespace

// Parses the text only to check it: the values are dropped and the reason becomes the error
// message, an empty one meaning success. The unit is captured by value because the validator
// outlives this call.
CLI::Validator ValuesCheck(kit::Unit unit) {
  return CLI::Validator(
      [unit](std::string& text) { return ParseValues(text, Numbers::kReal, unit).reason; }, "");
}

// kStatuses begins with a line break, so the one added here leaves a blank line between the two
// texts.
std::string HelpFooter(bool values) {
  return values ? std::string(kValues) + "\n" + kStatuses : std::string(kStatuses);
}

void AddFormatOption(CLI::App* command, CommonOptions* options) {
  // Each call overwrites this pointer. If several subcommands are declared on one CommonOptions,
  // it refers to the last of them until it is set again.
  options->format_option =
      command
          ->add_option("--format", options->format,
                       "table, csv, json, jsonl or report (default on a terminal: a report "
                       "of a single row, else a table of the key columns; else csv)")
          ->type_name("FORMAT")
          ->transform(FormatNames());
  // The delimiter splits "KP,eta" into two names, while allow_extra_args(false) limits each
  // --columns to one argument, so that it does not swallow the words after it.
  command
      ->add_option("--columns", options->columns,
                   "write these columns in this order (names, aliases, KP_dB, eta_pct; all for "
                   "every column)")
      ->delimiter(',')
      ->allow_extra_args(false)
      ->type_name("Q1,Q2,...");
}

void AddOutputOptions(CLI::App* command, CommonOptions* options) {
  AddFormatOption(command, options);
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
  command->add_flag("--map", options->map,
                    "plot the one quantity of --plot as a heat map with contours over the two "
                    "inputs that vary");
  // Has to follow the declarations of --sort and --plot, which AddDesignOptions looks up by name;
  // CLI11 throws if an option is not found.
  AddDesignOptions(command, options);
}

void AddDesignOptions(CLI::App* command, CommonOptions* options) {
  // No delimiter here: each --require takes one whole expression, and repeating the option adds
  // another to the vector.
  command
      ->add_option("--require", options->require,
                   "keep only the rows that meet EXPR: QUANTITY<op>NUMBER (op < <= > >= == !=), "
                   "valid, no-warning, no-check, no-stop, reserves>=R; may be given again")
      ->type_name("EXPR")
      ->allow_extra_args(false);
  CLI::Option* best =
      command
          ->add_option("--best", options->best,
                       "the valid point meeting every --require with the largest QUANTITY "
                       "(-QUANTITY: the smallest), per transistor, refined between the grid's "
                       "points")
          ->type_name("QUANTITY");
  command->add_flag("--overall", options->overall, "with --best: one best point of all")
      ->needs(best);
  // CLI11 then rejects a command line that combines --best with either of these.
  for (const char* excluded : {"--sort", "--plot"}) best->excludes(command->get_option(excluded));
}

LayoutAsked LayoutOf(const CommonOptions& common) {
  // The pointer is null for a command that declared no --format, which counts as not given.
  const bool format_given = common.format_option != nullptr && common.format_option->count() > 0;
  return {common.columns, format_given, common.terminal};
}

OutputOptions OutputOf(const CommonOptions& common) {
  OutputOptions options;
  const bool format_given = common.format_option != nullptr && common.format_option->count() > 0;
  // Without --format, common.format is ignored and the terminal decides. So "--plot KP" on its own
  // writes no rows, whereas adding "--format csv" writes them as well.
  options.format = format_given ? common.format : (common.terminal ? Format::kTable : Format::kCsv);
  // A plot alone goes to the terminal or its file; the rows too only when a format is asked.
  options.write_rows = common.plot.empty() || format_given;
  options.sort = common.sort;
  options.plot = common.plot;
  options.output = common.output;
  options.map = common.map;
  options.program = common.program;
  options.progress = common.progress;
  options.require = common.require;
  options.best = common.best;
  options.overall = common.overall;
  return options;
}

}  // namespace rfstage
