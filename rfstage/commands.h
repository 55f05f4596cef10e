// The subcommands of rfstage, from their parsed options to the rows on stdout.
#ifndef RFSTAGE_COMMANDS_H_
#define RFSTAGE_COMMANDS_H_

#include <string>
#include <string_view>
#include <vector>

#include "rfstage/error_line.h"
#include "rfstage/sweep.h"
#include "rfstage/sweep_run.h"

namespace rfstage {

/// The output options every subcommand shares, as typed.
struct CommonOptions {
  std::string format;             ///< "table", "csv", "json", "jsonl"; empty: by the terminal
  std::string sort;               ///< --sort QUANTITY
  std::vector<std::string> plot;  ///< --plot Q1,Q2
  std::string output;             ///< --output FILE
  bool terminal = false;          ///< whether stdout is a terminal
  bool progress = false;          ///< whether stderr is a terminal
};

/// The options of `rfstage mwstage`, as typed.
struct MwstageOptions {
  std::string transistor;          ///< --transistor
  std::string parts;               ///< --parts FILE
  bool search = false;             ///< --search
  std::string F, P1, U0, U4;       ///< --freq, --power, --supply, --bias
  std::vector<std::string> order;  ///< the options in the order given
};

/// The options of `rfstage hfstage`, as typed.
struct HfstageOptions {
  std::string transistor;          ///< --transistor
  std::string parts;               ///< --parts FILE
  bool search = false;             ///< --search
  std::string F, P1, T, E, C;      ///< --freq, --power, --angle, --supply, --capacitance
  std::vector<std::string> order;  ///< the options in the order given
};

/// The options of `rfstage mwmult`, as typed.
struct MwmultOptions {
  std::string file;                ///< --file INPUTP.PAR
  std::vector<std::string> sets;   ///< --set NAME=VALUES, in order
  std::string IN;                  ///< --amplitude
  std::vector<std::string> order;  ///< the options in the order given
};

/// The options of `rfstage catalogue`, as typed.
struct CatalogueOptions {
  std::string program;  ///< "mwstage" or "hfstage"
  std::string parts;    ///< --parts FILE
};

/// rfstage mwstage.
Status RunMwstage(const MwstageOptions& options, const CommonOptions& common);
/// rfstage hfstage.
Status RunHfstage(const HfstageOptions& options, const CommonOptions& common);
/// rfstage mwmult.
Status RunMwmult(const MwmultOptions& options, const CommonOptions& common);
/// rfstage catalogue.
Status RunCatalogue(const CatalogueOptions& options, const CommonOptions& common);

/// rfstage catalogue mwstage: the 18 records and the parts of the file `parts` (if any).
Status RunMwstageCatalogue(const std::string& parts, const CommonOptions& common);
/// rfstage catalogue hfstage: the 8 records and the parts of the file `parts` (if any).
Status RunHfstageCatalogue(const std::string& parts, const CommonOptions& common);

/// The values of an option, or false after an error line naming the option; an empty text is
/// refused ("no value given").
bool ReadValues(const std::string& option, const std::string& text, Values* values,
                Numbers numbers = Numbers::kReal);

/// Whether `option` (its long name, "--supply") stands in `order`, the options given; an
/// option given with an empty value was given.
bool OptionGiven(const std::vector<std::string>& order, std::string_view option);

/// Checks the output options against the sweep and runs it: the end of every subcommand.
Status Finish(PointSource& source, const CommonOptions& common);

}  // namespace rfstage

#endif  // RFSTAGE_COMMANDS_H_
