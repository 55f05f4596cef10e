// The catalogue search of a stage subcommand (--search): the records listed for each point of
// F and P1, given as options or as the columns of --points.
#ifndef RFSTAGE_SEARCH_COMMAND_H_
#define RFSTAGE_SEARCH_COMMAND_H_

#include <span>
#include <vector>

#include "rfstage/commands.h"

namespace rfstage {

/// Runs the search `Search` over the subcommand's inputs `searched` (F and P1, the indexes of
/// `options.inputs`), each an axis in the order the options stand on the command line.
template <class Search, class Core>
Status RunCatalogueSearch(const StageOptions<Core>& options, std::span<const std::size_t> searched,
                          const CommonOptions& common) {
  using Inputs = typename Search::Inputs;
  const auto whole = [](Inputs& in) -> Inputs& { return in; };
  const Search search;
  std::vector<AxisBinding<Inputs>> bindings;
  PointsOption points = options.points;
  if (Status bound = BindPoints(options.inputs, {searched, searched}, &points, whole, &bindings);
      !bound.ok()) {
    return bound;
  }
  for (const std::size_t i : searched) {
    const auto& input = options.inputs[i];
    bindings.push_back({input.option, [&input, i, whole] {
                          return InputAxis<Inputs>(input, Search::InputColumn(i), whole);
                        }});
  }
  const Sweep<Search> sweep(search, {}, AxesInOrder(*options.app, bindings));
  return Finish(sweep, common);
}

}  // namespace rfstage

#endif  // RFSTAGE_SEARCH_COMMAND_H_
