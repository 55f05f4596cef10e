// The options that give a calculation's inputs, declared from the core's table of
// quantities: "--" and the quantity's first alias names the option, its symbol, meaning and
// unit make the help, and the option is bound to the quantity it sets. The options' places on
// the command line order the axes of the sweep.
#ifndef RFSTAGE_INPUT_OPTIONS_H_
#define RFSTAGE_INPUT_OPTIONS_H_

#include <CLI/CLI.hpp>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/quantity.h"
#include "rfstage/sweep.h"
#include "rfstage/sweep_run.h"

namespace rfstage {

/// The option of one input, bound to the quantity it sets.
template <class Core>
struct InputOption {
  const kit::Quantity<Core>* quantity{};  ///< the quantity of the core's table
  CLI::Option* option{};                  ///< the declared option
  std::string text;                       ///< the VALUES as typed
  /// Whether the option was given.
  bool given() const { return option != nullptr && option->count() > 0; }
  /// The values typed (the VALUES check has passed when the option was given).
  Values values() const { return ParseValues(text, Numbers::kReal, quantity->unit).values.front(); }
};

/// The check of a VALUES option of a quantity in `unit`: the reason the text is not one, as
/// CLI11 reports it.
CLI::Validator ValuesCheck(kit::Unit unit);

/// The option's name for an input: "--" and its first alias ("--freq").
template <class Core>
std::string OptionName(const kit::Quantity<Core>& quantity) {
  return "--" + std::string(quantity.aliases[0]);
}

/// The help of an input's option: "F, working frequency in Hz" and the note.
template <class Core>
std::string OptionHelp(const kit::Quantity<Core>& quantity, std::string_view note) {
  std::string help = std::string(quantity.symbol) + ", " + std::string(quantity.meaning);
  if (quantity.unit != kit::Unit::kNone) help += " in " + std::string(kit::UnitName(quantity.unit));
  if (!note.empty()) help += " " + std::string(note);
  return help;
}

/// Declares the option of an input on `app`, bound to `*input`.
template <class Core>
CLI::Option* DeclareInput(CLI::App* app, const kit::Quantity<Core>& quantity, std::string_view note,
                          InputOption<Core>* input) {
  input->quantity = &quantity;
  input->option = app->add_option(OptionName(quantity), input->text, OptionHelp(quantity, note))
                      ->type_name("VALUES")
                      ->check(ValuesCheck(quantity.unit));
  return input->option;
}

/// Declares an option per input of `table` (with `notes[i]` after its help) on `app`.
template <class Core>
void DeclareInputs(CLI::App* app, std::span<const kit::Quantity<Core>> table,
                   std::span<const std::string_view> notes,
                   std::vector<InputOption<Core>>* inputs) {
  inputs->resize(table.size());
  for (std::size_t i = 0; i < table.size(); ++i) {
    DeclareInput(app, table[i], notes[i], &(*inputs)[i]);
  }
}

/// The axis of an input: its values set into the part of the inputs `project` gives.
template <class Inputs, class Core, class Project>
Axis<Inputs> InputAxis(const InputOption<Core>& input, int column, Project project) {
  Axis<Inputs> axis;
  const Values values = input.values();
  axis.shape = {OptionName(*input.quantity), column, values.size(),
                values.spacing() == Spacing::kLogarithmic, values.at(0)};
  axis.apply = [write = input.quantity->write, values, project](Inputs& in, std::size_t i) {
    write(project(in), values.at(i));
  };
  if (values.spacing() != Spacing::kList && input.quantity->form == kit::Form::kNumber) {
    axis.shape.range = true;
    axis.value = [values](std::size_t i) { return values.at(i); };
    axis.set = [write = input.quantity->write, project](Inputs& in, double value) {
      write(project(in), static_cast<double>(static_cast<float>(value)));
    };
  }
  return axis;
}

/// An option whose place on the command line places an axis, and how to make the axis.
template <class Inputs>
struct AxisBinding {
  const CLI::Option* option;           ///< the declared option
  std::function<Axis<Inputs>()> make;  ///< the axis, when the option was given
};

/// The axes of the options given, in the order they stand on the command line of `app`.
template <class Inputs>
std::vector<Axis<Inputs>> AxesInOrder(const CLI::App& app,
                                      const std::vector<AxisBinding<Inputs>>& bindings) {
  std::vector<Axis<Inputs>> axes;
  std::vector<const CLI::Option*> done;
  for (const CLI::Option* given : app.parse_order()) {
    if (std::find(done.begin(), done.end(), given) != done.end()) continue;
    done.push_back(given);
    for (const AxisBinding<Inputs>& binding : bindings) {
      if (binding.option == given) axes.push_back(binding.make());
    }
  }
  return axes;
}

}  // namespace rfstage

#endif  // RFSTAGE_INPUT_OPTIONS_H_
