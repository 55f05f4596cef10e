// rfstage catalogue PROGRAM.
#include <string>

#include "rfstage/commands.h"

namespace rfstage {

void DeclareCatalogue(CLI::App& app, CatalogueOptions* options, CommonOptions* common) {
  CLI::App* command =
      app.add_subcommand("catalogue", "the catalogue of mwstage or hfstage, every field");
  options->app = command;
  command->add_option("program", options->program, "mwstage or hfstage")
      ->required()
      ->check(CLI::IsMember({"mwstage", "hfstage"}));
  command->add_option("--parts", options->parts, "add the user's transistors of this TOML file")
      ->type_name("FILE");
  AddFormatOption(command, common);
  command->footer(HelpFooter(false));
}

Status RunCatalogue(const CatalogueOptions& options, const CommonOptions& common) {
  // A string, so that the name stays whole in the program's data (not split into the
  // immediates of an inlined comparison).
  static const std::string kMwstage = "mwstage";
  if (options.program == kMwstage) return RunMwstageCatalogue(options.parts, common);
  return RunHfstageCatalogue(options.parts, common);
}

}  // namespace rfstage
