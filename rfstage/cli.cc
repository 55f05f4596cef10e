#include "rfstage/cli.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>
#include <string_view>

#include "rfstage/commands.h"
#include "rfstage/design_commands.h"
#include "rfstage/empty_option.h"
#include "rfstage/error_line.h"
#include "rfstage/output_stream.h"
#include "rfstage/progress.h"
#include "rfstage/standard_streams.h"
#include "rfstage/usage_text.h"

namespace rfstage {

namespace {

// The options of every subcommand, bound when they are declared.
struct CommandLine {
  CommonOptions common;
  MwstageOptions mwstage;
  HfstageOptions hfstage;
  MwmultOptions mwmult;
  CatalogueOptions catalogue;
  DesignCommand match;
  DesignCommand sheet;
  ServeCommandOptions serve;
};

// One subcommand and its declaration, in the order the help lists them.
struct Subcommand {
  const char* name;
  void (*declare)(CLI::App& app, CommandLine* line);
};

constexpr Subcommand kSubcommands[] = {
    {"mwstage", [](CLI::App& app, CommandLine* line) {
       DeclareMwstage(app, &line->mwstage, &line->common);
     }},
    {"hfstage", [](CLI::App& app, CommandLine* line) {
       DeclareHfstage(app, &line->hfstage, &line->common);
     }},
    {"mwmult", [](CLI::App& app, CommandLine* line) {
       DeclareMwmult(app, &line->mwmult, &line->common);
     }},
    {"catalogue", [](CLI::App& app, CommandLine* line) {
       DeclareCatalogue(app, &line->catalogue, &line->common);
     }},
    {"match", [](CLI::App& app, CommandLine* line) {
       DeclareMatch(app, &line->match, &line->common);
     }},
    {"sheet", [](CLI::App& app, CommandLine* line) {
       DeclareSheet(app, &line->sheet, &line->common);
     }},
    {"serve", [](CLI::App& app, CommandLine* line) { DeclareServe(app, &line->serve); }},
};

// The subcommand `argv` names first, exactly, when it is one whose parsing needs no other
// (serve describes them all); nullptr otherwise.
const Subcommand* NamedSubcommand(int argc, char** argv) {
  if (argc < 2) return nullptr;
  const std::string_view first = argv[1];
  for (const Subcommand& subcommand : kSubcommands) {
    if (first == subcommand.name) {
      return first == "serve" ? nullptr : &subcommand;
    }
  }
  return nullptr;
}

void Declare(CLI::App& app, CommandLine* line, const Subcommand* only) {
  app.set_version_flag("--version", std::string("rfstage ") + RFSTAGE_VERSION);
  app.require_subcommand(1);
  app.footer(HelpFooter(true));
  for (const Subcommand& subcommand : kSubcommands) {
    if (only == nullptr || only == &subcommand) subcommand.declare(app, line);
  }
}

// Whether the subcommand `command` was declared and given.
bool Given(const CLI::App* command) { return command != nullptr && command->parsed(); }

// The program's subcommand under a design command.
CLI::App* DesignProgram(const DesignCommand& command) {
  for (CLI::App* program : {command.mwstage.app, command.hfstage.app, command.mwmult.app}) {
    if (program->parsed()) return program;
  }
  return command.mwmult.app;
}

// The subcommand that was given, run.
Status Run(CommandLine& line, const CLI::App& app) {
  if (Given(line.serve.app)) return RunServe(line.serve, app);
  const auto format_of = [&](CLI::App* command) {
    line.common.format_option = command->get_option("--format");
    line.common.program = command->get_name();
  };
  if (Given(line.mwstage.app)) {
    format_of(line.mwstage.app);
    return RunMwstage(line.mwstage, line.common);
  }
  if (Given(line.hfstage.app)) {
    format_of(line.hfstage.app);
    return RunHfstage(line.hfstage, line.common);
  }
  if (Given(line.mwmult.app)) {
    format_of(line.mwmult.app);
    return RunMwmult(line.mwmult, line.common);
  }
  if (Given(line.match.app)) {
    format_of(DesignProgram(line.match));
    return RunMatch(line.match, line.common);
  }
  if (Given(line.sheet.app)) {
    format_of(DesignProgram(line.sheet));
    return RunSheet(line.sheet, line.common);
  }
  format_of(line.catalogue.app);
  return RunCatalogue(line.catalogue, line.common);
}

// Prints the error line of a status and gives its exit status.
int Exit(const Status& status) {
  if (!status.ok()) ErrorLine(status.message());
  return static_cast<int>(status.code());
}

// The status after --help or --version was printed: a failure when it could not be written.
int Shown(int status) {
  return StdoutWritten() ? status : static_cast<int>(ExitStatus::kFileError);
}

}  // namespace

int Main(int argc, char** argv) { return MainDeclaring(argc, argv, Declared::kNamed); }

int MainDeclaring(int argc, char** argv, Declared declared) {
  OpenStandardStreams();
  CLI::App app{
      "rfstage: the RF power stage calculations of mwstage, hfstage and mwmult from the "
      "command line: sweeps, comparisons, CSV and JSON, plots.",
      "rfstage"};
  CommandLine line;
  // Declaring every subcommand's options costs more than a point's calculation: a command
  // line that names its subcommand first declares that one alone.
  Declare(app, &line, declared == Declared::kNamed ? NamedSubcommand(argc, argv) : nullptr);
  if (const std::string name = OptionWithEmptyValue(argc, argv); !name.empty()) {
    return Exit(Status::Usage(name + ": no value given"));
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
    return Exit(Status::Usage(UsageText(app, e)));
  }
  line.common.terminal = IsTerminal(stdout);
  // Into a file or a pipe the rows go in large blocks.
  static char buffer[1 << 16];
  if (!line.common.terminal) std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
  line.common.progress = IsTerminal(stderr);
  return Exit(Run(line, app));
}

}  // namespace rfstage
