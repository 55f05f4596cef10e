// One point of a stage calculation as the design commands (match, sheet) report it: the
// inputs, the transistor's record and the mode with their meanings, units and the dialogue's
// labels; the warnings, checks and stops; the impedances the two ports' networks must
// present; and the mode's efficiency and gain swept around the point.
#ifndef RFSTAGE_STAGE_POINT_H_
#define RFSTAGE_STAGE_POINT_H_

#include <complex>
#include <optional>
#include <string>
#include <vector>

#include "console/quantity.h"
#include "rfstage/commands.h"
#include "rfstage/status.h"

namespace rfstage {

/// One quantity of the point.
struct ReportEntry {
  std::string symbol;                   ///< "RIN"
  kit::Unit unit = kit::Unit::kNone;    ///< its unit
  std::string meaning;                  ///< English meaning
  std::string label;                    ///< the dialogue's label in UTF-8, empty for none
  std::optional<double> value;          ///< nothing when the calculation did not reach it
  kit::Form form = kit::Form::kNumber;  ///< how the value is shown
};

/// A warning, a failed check, a stop or a fault of the point.
struct ReportNote {
  std::string code;     ///< its stable code: "heavy_thermal_mode" (the core's), "fault"
  std::string text;     ///< the text the dialogue shows, in UTF-8
  std::string meaning;  ///< what it says about the mode
  std::string advice;   ///< what to try
};

/// What a port's network must be designed for.
struct PortAsk {
  std::optional<std::complex<double>> asked;  ///< the core's impedance, Ω; nothing: not reached
  double frequency = 0.0;                     ///< the port's frequency, Hz
  std::string source;                         ///< where it comes from: "RIN + jXIN at F"
};

/// A result of the calculation over one input around the point.
struct SweepCurve {
  std::string input;                        ///< the input's symbol ("F")
  kit::Unit input_unit = kit::Unit::kNone;  ///< its unit
  double at = 0.0;                          ///< its value at the point
  std::string quantity;                     ///< the result's symbol ("eta")
  std::string meaning;                      ///< the result's meaning
  std::vector<double> x;                    ///< the input's values
  std::vector<std::optional<double>> y;     ///< the result, nothing where not reached
};

/// One point of a program.
struct PointReport {
  std::string program;               ///< "mwstage", "hfstage", "mwmult"
  std::string transistor;            ///< its name (empty for mwmult)
  std::vector<ReportEntry> inputs;   ///< the inputs as the calculation took them
  std::vector<ReportEntry> record;   ///< the transistor's record (mwmult: none)
  std::vector<ReportEntry> results;  ///< the mode
  std::vector<ReportNote> notes;     ///< warnings, checks, stops, faults in screen order
  std::string no_mode;               ///< why there is no mode; empty when there is one
  PortAsk input;                     ///< the input port
  PortAsk output;                    ///< the output port
  std::vector<SweepCurve> sweeps;    ///< filled when asked for
};

/// The point of `rfstage mwstage` options (one value of each), with sweeps when `sweeps`.
Status MwstagePoint(const MwstageOptions& options, bool sweeps, PointReport* report);
/// The point of `rfstage hfstage` options.
Status HfstagePoint(const HfstageOptions& options, bool sweeps, PointReport* report);
/// The point of `rfstage mwmult` options.
Status MwmultPoint(const MwmultOptions& options, bool sweeps, PointReport* report);

/// The series impedance of a load given as its parallel equivalent RP ∥ jXP (XP = 0 taken as
/// no parallel reactance).
std::complex<double> SeriesOfParallel(double rp, double xp);

}  // namespace rfstage

#endif  // RFSTAGE_STAGE_POINT_H_
