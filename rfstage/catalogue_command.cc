// rfstage catalogue PROGRAM.
#include <string>

#include "rfstage/commands.h"

namespace rfstage {

Status RunCatalogue(const CatalogueOptions& options, const CommonOptions& common) {
  // A string, so that the name stays whole in the program's data (not split into the
  // immediates of an inlined comparison).
  static const std::string kMwstage = "mwstage";
  if (options.program == kMwstage) return RunMwstageCatalogue(options.parts, common);
  return RunHfstageCatalogue(options.parts, common);
}

}  // namespace rfstage
