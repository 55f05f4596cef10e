// --points FILE on a calculating subcommand: every line of the file a point, the inputs it
// names set from it, the others from their options as usual. The points are one axis of the
// sweep, placed among the options' axes by where --points stands on the command line.
#ifndef RFSTAGE_POINT_INPUTS_H_
#define RFSTAGE_POINT_INPUTS_H_

#include <CLI/CLI.hpp>
#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "console/quantity.h"
#include "rfstage/input_options.h"
#include "rfstage/points_file.h"
#include "rfstage/program.h"
#include "rfstage/status.h"

namespace rfstage {

/// The option --points and the points it read.
struct PointsOption {
  CLI::Option* option{};                      ///< the declared option
  std::string path;                           ///< FILE as given ("-" for the standard input)
  std::shared_ptr<const PointsTable> points;  ///< the points, once read
  /// Whether --points was given.
  bool given() const { return option != nullptr && option->count() > 0; }
};

/// Declares --points on `command`. When it is given, the inputs of `required` and the inputs
/// the transistor needs (`needed`, or nullptr) are no longer asked for by the command line:
/// they may come from the file, and CheckPointRequirements asks for them after it is read.
CLI::Option* DeclarePoints(CLI::App* command, PointsOption* points,
                           std::vector<CLI::Option*> required, CLI::Option* transistor,
                           CLI::Option* needed);

/// The names a points file may give the input of `option`: the quantity's symbol, its
/// header, its aliases and the option.
template <class Core>
PointInput PointInputOf(const InputOption<Core>& input) {
  const kit::Quantity<Core>& quantity = *input.quantity;
  PointInput point{OptionName(quantity), {std::string(quantity.symbol), kit::Header(quantity)}};
  for (const std::string_view alias : quantity.aliases) {
    if (!alias.empty()) point.names.emplace_back(alias);
  }
  point.names.push_back(point.option);
  return point;
}

/// Whether the points give input `i` of `inputs` (the indices the file may name: `allowed`).
inline bool PointsGive(const PointsOption& points, std::span<const std::size_t> allowed,
                       std::size_t i) {
  if (!points.points) return false;
  for (const std::size_t column : points.points->inputs) {
    if (allowed[column] == i) return true;
  }
  return false;
}

/// Reads the file of --points, whose columns may name the inputs of `allowed`; an input the
/// file gives and an option gives too is a usage error.
template <class Core>
Status LoadPoints(const std::vector<InputOption<Core>>& inputs,
                  std::span<const std::size_t> allowed, PointsOption* points) {
  if (!points->given()) return Status::Ok();
  std::vector<PointInput> names;
  for (const std::size_t i : allowed) names.push_back(PointInputOf(inputs[i]));
  auto table = std::make_shared<PointsTable>();
  if (Status read = ReadPoints(points->path, names, table.get()); !read.ok()) return read;
  points->points = std::move(table);
  for (const std::size_t i : allowed) {
    if (inputs[i].given() && PointsGive(*points, allowed, i)) {
      return Status::Usage(OptionName(*inputs[i].quantity) +
                           ": given on the command line and in --points too");
    }
  }
  return Status::Ok();
}

/// Asks for the inputs of `required` that neither an option nor the points give
/// ("--freq: required"), and, when `transistor` was given, for `needed` ("--angle: required
/// by --transistor"); `needed` is -1 for none.
template <class Core>
Status CheckPointRequirements(const std::vector<InputOption<Core>>& inputs,
                              std::span<const std::size_t> allowed, const PointsOption& points,
                              std::span<const std::size_t> required, const CLI::Option* transistor,
                              int needed) {
  const auto missing = [&](std::size_t i) {
    return !inputs[i].given() && !PointsGive(points, allowed, i);
  };
  for (const std::size_t i : required) {
    if (missing(i)) return Status::Usage(OptionName(*inputs[i].quantity) + ": required");
  }
  if (needed >= 0 && transistor->count() > 0 && missing(static_cast<std::size_t>(needed))) {
    return Status::Usage(OptionName(*inputs[static_cast<std::size_t>(needed)].quantity) +
                         ": required by --transistor");
  }
  return Status::Ok();
}

/// The axis of the points: point i sets every input the file names, in the part of the
/// inputs `project` gives.
template <class Inputs, class Core, class Project>
Axis<Inputs> PointsAxis(const std::vector<InputOption<Core>>& inputs,
                        std::span<const std::size_t> allowed, const PointsOption& points,
                        Project project) {
  using Write = void (*)(Core&, double);
  std::vector<Write> writes;
  for (const std::size_t column : points.points->inputs) {
    writes.push_back(inputs[allowed[column]].quantity->write);
  }
  Axis<Inputs> axis;
  axis.shape = {"--points", -1, points.points->points(), false, 0.0f};
  axis.apply = [table = points.points, writes = std::move(writes), project](Inputs& in,
                                                                            std::size_t i) {
    for (std::size_t c = 0; c < writes.size(); ++c) writes[c](project(in), table->at(i, c));
  };
  return axis;
}

/// What a subcommand's --points may give and what it must have.
struct PointsRules {
  std::span<const std::size_t> allowed;   ///< the inputs a file may name
  std::span<const std::size_t> required;  ///< the inputs an option or the file must give
  const CLI::Option* transistor{};        ///< --transistor, when an input is needed with it
  int needed = -1;                        ///< the input --transistor needs, -1 for none
};

/// Reads the points of `*points` (when given) by `rules` and binds their axis to --points;
/// `project` gives the core's part of the inputs.
template <class Inputs, class Core, class Project>
Status BindPoints(const std::vector<InputOption<Core>>& inputs, const PointsRules& rules,
                  PointsOption* points, Project project,
                  std::vector<AxisBinding<Inputs>>* bindings) {
  if (!points->given()) return Status::Ok();
  if (Status loaded = LoadPoints(inputs, rules.allowed, points); !loaded.ok()) return loaded;
  if (Status asked = CheckPointRequirements(inputs, rules.allowed, *points, rules.required,
                                            rules.transistor, rules.needed);
      !asked.ok()) {
    return asked;
  }
  bindings->push_back({points->option, [&inputs, rules, points, project] {
                         return PointsAxis<Inputs>(inputs, rules.allowed, *points, project);
                       }});
  return Status::Ok();
}

}  // namespace rfstage

#endif  // RFSTAGE_POINT_INPUTS_H_
