// Where gnuplot draws a plot: never a name in its script, always a file that rfstage made and
// hands gnuplot as its stdout. For a plot file that is a temporary file beside it, renamed
// onto it once the plot is whole (of several plots into one file at once the last one wins,
// whole); for the terminal an anonymous temporary file copied to rfstage's stdout.
#ifndef RFSTAGE_PLOT_OUTPUT_H_
#define RFSTAGE_PLOT_OUTPUT_H_

#include <cstdio>
#include <memory>
#include <string>

namespace rfstage {

/// Why the name of a plot file is refused before anything is computed ("--output: ..."),
/// or empty: a name with a line end (\n, \r) is refused.
std::string PlotFileNameProblem(const std::string& name);

/// The file gnuplot writes a plot into, and the plot's way to its place.
class PlotOutput {
 public:
  /// A temporary file in the directory of `target` (through its symbolic links), mode 0666
  /// less the umask. Nothing, with `error` set ("--output: NAME: reason"), when the target
  /// exists and is not a regular file (a directory, FIFO, device or socket) or cannot be
  /// written, or when the directory takes no new file.
  static std::unique_ptr<PlotOutput> Beside(const std::string& target, std::string* error);
  /// An anonymous temporary file, for a plot that goes to stdout; nothing, with `error` set,
  /// when none can be made.
  static std::unique_ptr<PlotOutput> ForStdout(std::string* error);
  /// Removes the temporary file unless it was delivered.
  ~PlotOutput();
  PlotOutput(const PlotOutput&) = delete;
  PlotOutput& operator=(const PlotOutput&) = delete;

  /// The open temporary file, for gnuplot's stdout.
  int descriptor() const { return descriptor_; }
  /// Puts a finished plot of the gnuplot terminal `terminal` in its place: renamed onto the
  /// target, or copied to `out` with every write checked. False, with `error` set, when the
  /// plot is empty or cut short (an SVG without its end, a PNG or PDF without its trailer),
  /// or when it cannot be put there; a plot file is then left as it was.
  bool Deliver(const std::string& terminal, std::FILE* out, std::string* error);

 private:
  PlotOutput(int descriptor, std::string name, std::string temporary, std::string target);
  int descriptor_;
  std::string name_;       // the target as given, for the error lines
  std::string temporary_;  // the temporary file's path; empty for an anonymous one
  std::string target_;     // the file it is renamed onto; empty for stdout
};

}  // namespace rfstage

#endif  // RFSTAGE_PLOT_OUTPUT_H_
