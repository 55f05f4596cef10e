// Plots through gnuplot: a process started with a generated script on its stdin, the data
// of the rows streamed after it as an inline data block, the plot command at the end.
#ifndef RFSTAGE_PLOT_H_
#define RFSTAGE_PLOT_H_

#include <sys/types.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "rfstage/plot_output.h"

namespace rfstage {

/// How a point is marked on a plot.
enum class Mark {
  kNone,     ///< a plain point
  kWarning,  ///< a warning, a failed limit check or a stop of the calculation
  kFault,    ///< an arithmetic fault: no values, a cross on the axis
};

/// What to draw and where.
struct PlotRequest {
  std::string x_name;               ///< header of the swept input
  bool x_logarithmic = false;       ///< whether the input was swept on a logarithmic scale
  std::vector<std::string> curves;  ///< headers of the quantities, one curve each
  std::string output;               ///< the file (".svg", ".png", ".pdf"); empty: text terminal
};

/// The gnuplot terminal for an output file name, by its suffix: "svg", "pngcairo",
/// "pdfcairo"; "dumb" for no file; nothing for another suffix.
std::optional<std::string> TerminalFor(const std::string& output);

/// The gnuplot program to run, or why there is none.
struct GnuplotProgram {
  std::string path;     ///< the program; empty when there is none
  std::string problem;  ///< the error line's text when there is none
};

/// $RFSTAGE_GNUPLOT when it is set and not empty (the problem, when it cannot be run, names
/// it with the system's reason), else "gnuplot" looked up in $PATH.
GnuplotProgram FindGnuplot();

/// The script that comes before the data: terminal, labels and the data block's start. It
/// names no output: gnuplot writes the plot to its stdout, a file that rfstage opened.
std::string ScriptHead(const PlotRequest& request, const std::string& terminal);

/// The script that comes after the data: the end of the block and the plot command, with the
/// marks of warnings and checks, and of faults, when some point had them.
std::string ScriptTail(const PlotRequest& request, bool warnings, bool faults);

/// A running gnuplot that takes the points of a plot.
class Plot {
 public:
  /// Makes the plot's output (a temporary file beside the plot file, or one for stdout),
  /// starts gnuplot with its stdin a pipe from here and its stdout that file, and sends it
  /// the head of the script; nothing (and `error` set) when it cannot be started.
  static std::unique_ptr<Plot> Start(const PlotRequest& request, std::string* error);
  /// Ends gnuplot if Finish was not called; a plot file is then left as it was.
  ~Plot();
  Plot(const Plot&) = delete;
  Plot& operator=(const Plot&) = delete;
  /// Adds a point: x, one value per curve (nothing where it was not computed) and its mark.
  void Add(float x, const std::vector<std::optional<float>>& values, Mark mark);
  /// Sends the plot command, closes gnuplot's stdin, waits for it and puts the plot in its
  /// place (the plot file, or `out` for the terminal); false (and `error` set) when gnuplot
  /// failed or the plot could not be put there.
  bool Finish(std::FILE* out, std::string* error);

 private:
  Plot(const PlotRequest& request, std::string terminal, std::unique_ptr<PlotOutput> output,
       pid_t pid, std::FILE* in);
  PlotRequest request_;
  std::string terminal_;
  std::unique_ptr<PlotOutput> output_;
  pid_t pid_;
  std::FILE* in_;
  bool warnings_ = false;  // a point with a warning, a check or a stop was added
  bool faults_ = false;    // a point with a fault was added
};

}  // namespace rfstage

#endif  // RFSTAGE_PLOT_H_
