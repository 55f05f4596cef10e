#include "rfstage/point_inputs.h"

#include <utility>

namespace rfstage {

CLI::Option* DeclarePoints(CLI::App* command, PointsOption* points,
                           std::vector<CLI::Option*> required, CLI::Option* transistor,
                           CLI::Option* needed) {
  points->option =
      command
          ->add_option("--points", points->path,
                       "compute a point per line of FILE (CSV or JSON lines with a header of "
                       "input names; - for the standard input)")
          ->type_name("FILE");
  // The command line checks its requirements after the options' callbacks: the inputs the
  // file may give are asked for once it is read.
  points->option->each([required = std::move(required), transistor, needed](const std::string&) {
    for (CLI::Option* option : required) option->required(false);
    if (transistor != nullptr && needed != nullptr) transistor->remove_needs(needed);
  });
  return points->option;
}

}  // namespace rfstage
