// rfstage sheet PROGRAM ... --output FILE: the design sheet of one point, HTML or PDF.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string_view>

#include "rfstage/design_commands.h"
#include "rfstage/plot_output.h"
#include "rfstage/sheet_html.h"
#include "rfstage/sheet_pdf.h"

namespace rfstage {

namespace {

// What the output file is.
enum class SheetFile { kHtml, kPdf, kOther };

// The endings are compared with case, so "a.HTML" is kOther, which CheckSheetOptions refuses.
SheetFile FileOf(const std::string& name) {
  const std::string_view n(name);
  if (n.ends_with(".html") || n.ends_with(".htm")) return SheetFile::kHtml;
  if (n.ends_with(".pdf")) return SheetFile::kPdf;
  return SheetFile::kOther;
}

// A word as a POSIX shell reads it back.
std::string ShellWord(const std::string& word) {
  // An empty word is not plain: unquoted it would vanish from the command line, so it is written
  // as ''.
  const bool plain = !word.empty() && word.find_first_not_of(
                                          "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                          "0123456789-_.,:/=+@%") == std::string::npos;
  if (plain) return word;
  std::string quoted = "'";
  // Nothing can be escaped inside single quotes, so a quote closes them, adds \' and opens them
  // again: it's becomes 'it'\''s'.
  for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The command line that makes the sheet again: the options given, in the order CLI11 parsed
// them (each option's values together).
std::string CommandLine(const CLI::App& program) {
  std::string line = "rfstage sheet " + program.get_name();
  std::vector<const CLI::Option*> done;
  for (const CLI::Option* option : program.parse_order()) {
    // An option given twice stands twice in parse_order, while results() holds the values of both.
    // Without this skip they would be written twice.
    if (std::find(done.begin(), done.end(), option) != done.end()) continue;
    done.push_back(option);
    for (const std::string& value : option->results()) {
      // An option that may stand without a value is written by its name alone, as a flag is.
      line += " " + option->get_name() +
              (option->get_expected_min() == 0 ? "" : " " + ShellWord(value));
    }
  }
  return line;
}

// Now (or SOURCE_DATE_EPOCH, for a sheet made again byte for byte) as "2026-12-25 10:40 UTC".
std::string DateText() {
  std::time_t now = std::time(nullptr);
  // An empty variable counts as unset. Otherwise its decimal seconds since 1970 replace the clock:
  // 86400 gives "1970-01-02 00:00 UTC".
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch != nullptr && *epoch != '\0') {
    now = static_cast<std::time_t>(std::strtoll(epoch, nullptr, 10));
  }
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", &utc);
  return text;
}

// The program's subcommand that was given.
const CLI::App& ProgramOf(const DesignCommand& command) {
  // The first program that was parsed is taken; mwmult is the fallback and is not tested itself.
  if (command.mwstage.app->parsed()) return *command.mwstage.app;
  if (command.hfstage.app->parsed()) return *command.hfstage.app;
  return *command.mwmult.app;
}

// Writes `bytes` into the sheet's file through a temporary file beside it.
Status WriteSheet(const std::string& name, const std::string& bytes, const std::string& kind) {
  std::string error;
  const std::unique_ptr<PlotOutput> output = PlotOutput::Beside(name, &error);
  if (!output) return Status::FileError(error);
  // write may take fewer bytes than it is offered, so the loop goes on from where it stopped. A
  // call interrupted by a signal before it wrote anything is simply repeated.
  for (std::size_t at = 0; at < bytes.size();) {
    const ssize_t wrote = write(output->descriptor(), bytes.data() + at, bytes.size() - at);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return Status::FileError("--output: " + name + ": " + std::strerror(errno));
    at += static_cast<std::size_t>(wrote);
  }
  // Reached once all bytes are written; an earlier failure returns without delivering the file.
  if (!output->Deliver(kind, nullptr, &error)) return Status::FileError(error);
  return Status::Ok();
}

// The checks of the options before anything is computed.
Status CheckSheetOptions(const CommonOptions& common, SheetFile file) {
  // The count tells whether the option was given at all, so even naming a default value is refused
  // here instead of being ignored.
  if (common.format_option != nullptr && common.format_option->count() > 0) {
    return Status::Usage("--format: a sheet is HTML or PDF, chosen by the --output name");
  }
  if (!common.sort.empty()) return Status::Usage("--sort: not for a design of one point");
  if (!common.plot.empty()) return Status::Usage("--plot: not for a design of one point");
  if (!common.columns.empty()) return Status::Usage("--columns: not for a design of one point");
  // Has to come before the test of the ending: an empty name is kOther too and would get the
  // message about .html and .pdf.
  if (common.output.empty()) return Status::Usage("--output: required: the sheet's file");
  if (file == SheetFile::kOther) {
    return Status::Usage("--output: " + common.output + ": the name must end in .html or .pdf");
  }
  const std::string problem = PlotFileNameProblem(common.output);
  return problem.empty() ? Status::Ok() : Status::Usage(problem);
}

}  // namespace

void DeclareSheet(CLI::App& app, DesignCommand* command, CommonOptions* common) {
  command->app = app.add_subcommand(
      "sheet", "the design sheet (HTML or PDF) of one point of mwstage, hfstage or mwmult");
  // Comes first, because the steps below reach into the three programs' apps and change options
  // that must already exist there.
  DeclareDesignPrograms(command->app, command, common);
  HideOptions(*command, {"--search", "--sort", "--plot", "--format", "--columns"});
  for (CLI::App* program : {command->mwstage.app, command->hfstage.app, command->mwmult.app}) {
    program->get_option("--output")
        ->description("write the sheet into FILE: .html, or .pdf printed by headless Chromium");
  }
  command->app->footer(HelpFooter(false));
}

// Goes from the cheap checks to the costly work: the options, then Chromium for a PDF, then the
// point, its networks and the HTML. A wrong name or a missing browser is thus reported before
// anything is calculated. Both kinds of sheet share the same HTML; a PDF is that HTML printed.
Status RunSheet(const DesignCommand& command, const CommonOptions& common) {
  const SheetFile file = FileOf(common.output);
  if (Status checked = CheckSheetOptions(common, file); !checked.ok()) return checked;
  const std::string chromium = file == SheetFile::kPdf ? ChromiumPath() : std::string();
  if (file == SheetFile::kPdf && chromium.empty()) {
    return Status::FileError(
        "--output: a PDF sheet is printed by headless Chromium: install the package chromium");
  }
  PointReport report;
  if (Status point = DesignPoint(command, true, &report); !point.ok()) return point;
  const std::array<PortNetworks, 2> ports = DesignPorts(report, command.network);
  // The content refers to `report`, `ports` and the command's network options without copying
  // them, so they have to live until SheetHtml returns.
  const std::string html =
      SheetHtml({report, ports, command.network, CommandLine(ProgramOf(command)), RFSTAGE_VERSION,
                 DateText()});
  if (file == SheetFile::kHtml) return WriteSheet(common.output, html, "html");
  std::string pdf;
  if (Status printed = PrintHtmlToPdf(chromium, html, &pdf); !printed.ok()) return printed;
  // "pdfcairo" is the kind passed to Deliver for a PDF, although the bytes come from Chromium.
  return WriteSheet(common.output, pdf, "pdfcairo");
}

}  // namespace rfstage
