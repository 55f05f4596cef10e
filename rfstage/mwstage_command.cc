// rfstage mwstage and rfstage catalogue mwstage.
#include <array>
#include <utility>

#include "mwstage/quantities.h"
#include "rfstage/commands.h"
#include "rfstage/mwstage_sweep.h"
#include "rfstage/search_command.h"
#include "rfstage/transistor_list.h"

namespace rfstage {

namespace {

// What the help adds to each input of mwstage::InputQuantities().
constexpr std::array<std::string_view, mwstage::kInputCount> kNotes = {
    "", "", "(default: the transistor's)", "(default 0)"};

// The inputs --points may give: every input of a stage, F and P1 of a search; F and P1 are
// required.
constexpr std::array<std::size_t, mwstage::kInputCount> kEveryInput = {
    mwstage::kInputF, mwstage::kInputP1, mwstage::kInputU0, mwstage::kInputU4};
constexpr std::array<std::size_t, 2> kSearchInputs = {mwstage::kInputF, mwstage::kInputP1};

// The catalogue and the parts of the file.
Status LoadTransistors(const std::string& parts_file, std::vector<MwTransistor>* list) {
  // Called with no parts, MwstageTransistors returns the catalogue alone, so LoadParts gets the
  // identities of the built-in records.
  std::vector<PartRecord> parts;
  const Status loaded =
      LoadParts(parts_file, "mwstage", MwstageFields(), IdsOf(MwstageTransistors({})), &parts);
  // On failure the caller's list stays as it was.
  if (loaded.ok()) *list = MwstageTransistors(parts);
  return loaded;
}

}  // namespace

// --transistor is not marked as required for the parser, since a search does without it;
// WithMwstageStages checks for it instead.
void DeclareMwstage(CLI::App& app, MwstageOptions* options, CommonOptions* common) {
  CLI::App* command = app.add_subcommand(
      "mwstage", "microwave amplifier stage (common base or emitter), or its catalogue search");
  options->app = command;
  options->transistor_option = command->add_option(
      "--transistor", options->transistor,
      "catalogue number, name (11-2Т934Б or 2Т934Б), a part of --parts, all, or a list of these");
  CLI::Option* parts =
      command
          ->add_option("--parts", options->parts, "read the user's transistors from this TOML file")
          ->type_name("FILE");
  DeclareInputs(command, mwstage::InputQuantities(), kNotes, &options->inputs);
  CLI::Option* search =
      command->add_flag("--search", options->search,
                        "list the records the catalogue search finds for F and P1 instead");
  // DeclareInputs fills in these option pointers, so this and the uses below have to come after
  // it.
  options->inputs[mwstage::kInputF].option->required();
  options->inputs[mwstage::kInputP1].option->required();
  DeclarePoints(
      command, &options->points,
      {options->inputs[mwstage::kInputF].option, options->inputs[mwstage::kInputP1].option},
      nullptr, nullptr);
  // A search reads only F and P1 and looks only through the built-in catalogue, so these options
  // would have no effect on it; CLI11 rejects them together with --search.
  for (CLI::Option* excluded :
       {options->transistor_option, options->inputs[mwstage::kInputU0].option,
        options->inputs[mwstage::kInputU4].option, parts}) {
    excluded->excludes(search);
  }
  AddOutputOptions(command, common);
  command->footer(HelpFooter(true));
}

// The search branches off first, because WithMwstageStages would refuse a command without
// --transistor.
Status RunMwstage(const MwstageOptions& options, const CommonOptions& common) {
  if (options.search) return RunCatalogueSearch<MwstageSearch>(options, kSearchInputs, common);
  return WithMwstageStages(
      options, [&](const Sweep<MwstageStages>& sweep) { return Finish(sweep, common); });
}

// Loads the list, picks entries from it, then binds each option to a function that builds its
// axis. The callback gets a sweep over locals and must not keep it after returning.
Status WithMwstageStages(const MwstageOptions& options,
                         const std::function<Status(const Sweep<MwstageStages>&)>& use) {
  if (options.transistor_option->count() == 0) {
    return Status::Usage(
        "--transistor: required (a catalogue number, a name, all), or give --search");
  }
  std::vector<MwTransistor> list;
  if (Status loaded = LoadTransistors(options.parts, &list); !loaded.ok()) return loaded;
  std::vector<std::size_t> chosen;
  // The choice is made while the list is still here. What it yields are positions in the list, and
  // these still hold after the list is moved into the stages, as the order doesn't change.
  if (Status found = Choose(options.transistor, IdsOf(list), "mwstage", &chosen); !found.ok()) {
    return found;
  }
  // Must outlive the sweep: the transistor axis keeps a pointer to this object.
  const MwstageStages stages(std::move(list));
  using Inputs = MwstageStages::Inputs;
  // The builders capture chosen and the inputs by reference, so they may run only within this
  // call, as they do when the sweep is made.
  std::vector<AxisBinding<Inputs>> bindings = {
      {options.transistor_option, [&] { return stages.TransistorAxis(chosen); }}};
  // A working copy, because BindPoints takes a pointer to the points and the options are const.
  PointsOption points = options.points;
  if (Status bound = BindPoints(
          options.inputs, {kEveryInput, kSearchInputs}, &points,
          [](Inputs & in) -> auto& { return in.core; }, &bindings);
      !bound.ok()) {
    return bound;
  }
  for (std::size_t i = 0; i < options.inputs.size(); ++i) {
    const auto& input = options.inputs[i];
    // The index is captured by value since it changes with the loop, while the reference to the
    // input names an element of options and stays good.
    bindings.push_back({input.option, [&input, i] {
                          return InputAxis<Inputs>(
                              input, MwstageStages::InputColumn(i),
                              [](Inputs & in) -> auto& { return in.core; });
                        }});
  }
  // The bindings are in a fixed order; AxesInOrder gets the parsed command as well, to arrange the
  // axes.
  const Sweep<MwstageStages> sweep(stages, {}, AxesInOrder(*options.app, bindings));
  return use(sweep);
}

Status RunMwstageCatalogue(const std::string& parts, const CommonOptions& common) {
  std::vector<MwTransistor> list;
  if (Status loaded = LoadTransistors(parts, &list); !loaded.ok()) return loaded;
  const MwstageCatalogue catalogue(std::move(list));
  // A single axis runs over the list, so 18 records and two parts make 20 entries to show.
  const Sweep<MwstageCatalogue> sweep(catalogue, {}, {catalogue.EveryEntry()});
  return Finish(sweep, common);
}

}  // namespace rfstage
