#include "rfstage/commands.h"

#include <cstdio>

#include "rfstage/writers.h"

namespace rfstage {

bool ReadValues(const std::string& option, const std::string& text, Values* values,
                Numbers numbers) {
  ParsedValues parsed = ParseValues(text, numbers);
  if (!parsed.reason.empty()) {
    ErrorLine(option + ": " + parsed.reason);
    return false;
  }
  *values = parsed.values.front();
  return true;
}

bool OptionGiven(const std::vector<std::string>& order, std::string_view option) {
  for (const std::string& given : order) {
    if (given == option) return true;
  }
  return false;
}

Status Finish(PointSource& source, const CommonOptions& common) {
  OutputOptions options;
  const bool plotting = !common.plot.empty();
  if (!common.format.empty()) {
    options.format = *FormatNamed(common.format);
  } else {
    options.format = common.terminal ? Format::kTable : Format::kCsv;
  }
  // A plot alone goes to the terminal or its file; the rows too only when a format is asked.
  options.write_rows = !plotting || !common.format.empty();
  options.sort = common.sort;
  options.plot = common.plot;
  options.output = common.output;
  options.progress = common.progress;
  const std::string problem = CheckOutput(source, options);
  if (!problem.empty()) {
    ErrorLine(problem);
    return Status::kUsage;
  }
  return RunSweep(source, options, stdout);
}

}  // namespace rfstage
