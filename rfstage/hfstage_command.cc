// rfstage hfstage and rfstage catalogue hfstage.
#include <array>
#include <utility>

#include "hfstage/quantities.h"
#include "rfstage/commands.h"
#include "rfstage/hfstage_sweep.h"
#include "rfstage/search_command.h"
#include "rfstage/transistor_list.h"

namespace rfstage {

namespace {

// What the help adds to each input of hfstage::InputQuantities().
constexpr std::array<std::string_view, hfstage::kInputCount> kNotes = {
    "", "", "(needed with --transistor; 90 is class B)", "(default: the transistor's)",
    "(default: the transistor's)"};

// The inputs --points may give: every input of a stage, F and P1 of a search; F and P1 are
// required, and T with --transistor.
constexpr std::array<std::size_t, hfstage::kInputCount> kEveryInput = {
    hfstage::kInputF, hfstage::kInputP1, hfstage::kInputT, hfstage::kInputE, hfstage::kInputC};
// Used twice: as the inputs of a catalogue search, and as the required inputs in the points rules
// of a stage calculation.
constexpr std::array<std::size_t, 2> kSearchInputs = {hfstage::kInputF, hfstage::kInputP1};

// The catalogue and the parts of the file.
Status LoadTransistors(const std::string& parts_file, std::vector<HfTransistor>* list) {
  // LoadParts is given the ids of the bare catalogue along with the field rules. `*list` is set
  // only after a successful load, so a failure leaves the caller's list as it was.
  std::vector<PartRecord> parts;
  const Status loaded =
      LoadParts(parts_file, "hfstage", HfstageFields(), IdsOf(HfstageTransistors({})), &parts);
  if (loaded.ok()) *list = HfstageTransistors(parts);
  return loaded;
}

}  // namespace

void DeclareHfstage(CLI::App& app, HfstageOptions* options, CommonOptions* common) {
  CLI::App* command = app.add_subcommand(
      "hfstage", "HF amplifier stage at a cut-off angle, or its catalogue search");
  // Kept for WithHfstageStages, which passes it to AxesInOrder, and for callers that ask whether
  // this subcommand was parsed.
  options->app = command;
  options->transistor_option = command->add_option(
      "--transistor", options->transistor,
      "catalogue number, name (1 -КТ927А or КТ927А), a part of --parts, all, or a list of these");
  CLI::Option* parts =
      command
          ->add_option("--parts", options->parts, "read the user's transistors from this TOML file")
          ->type_name("FILE");
  DeclareInputs(command, hfstage::InputQuantities(), kNotes, &options->inputs);
  CLI::Option* search =
      command->add_flag("--search", options->search,
                        "list the records the catalogue search finds for F and P1 instead");
  // Reads the option pointers that DeclareInputs has just stored, so it cannot be used before that
  // call.
  const auto option = [&](hfstage::InputIndex i) { return options->inputs[i].option; };
  option(hfstage::kInputF)->required();
  option(hfstage::kInputP1)->required();
  // The calculation's options and --search shut each other out. F and P1 are not in the list
  // because a search takes them too.
  for (CLI::Option* excluded : {options->transistor_option, option(hfstage::kInputT),
                                option(hfstage::kInputE), option(hfstage::kInputC), parts}) {
    excluded->excludes(search);
  }
  // T cannot simply be required, since --search excludes it; it is tied to --transistor instead.
  options->transistor_option->needs(option(hfstage::kInputT));
  DeclarePoints(command, &options->points, {option(hfstage::kInputF), option(hfstage::kInputP1)},
                options->transistor_option, option(hfstage::kInputT));
  AddOutputOptions(command, common);
  command->footer(HelpFooter(true));
}

// A search reads neither the parts file nor --transistor, so it branches off before any list is
// loaded.
Status RunHfstage(const HfstageOptions& options, const CommonOptions& common) {
  if (options.search) return RunCatalogueSearch<HfstageSearch>(options, kSearchInputs, common);
  return WithHfstageStages(
      options, [&](const Sweep<HfstageStages>& sweep) { return Finish(sweep, common); });
}

// Loads the transistors, resolves the choice, binds the options to axes and lends the finished
// sweep to `use`. It calls back instead of returning the sweep because the transistor axis points
// into `stages`, a local here: `use` must not keep the sweep or its axes after it returns.
Status WithHfstageStages(const HfstageOptions& options,
                         const std::function<Status(const Sweep<HfstageStages>&)>& use) {
  // The parser cannot demand --transistor, as a search goes without it, so a command line with
  // neither option is caught here.
  if (options.transistor_option->count() == 0) {
    return Status::Usage(
        "--transistor: required (a catalogue number, a name, all), or give --search");
  }
  std::vector<HfTransistor> list;
  if (Status loaded = LoadTransistors(options.parts, &list); !loaded.ok()) return loaded;
  std::vector<std::size_t> chosen;
  if (Status found = Choose(options.transistor, IdsOf(list), "hfstage", &chosen); !found.ok()) {
    return found;
  }
  // `chosen` holds indexes into `list`. Moving the list keeps its order, so they stay valid inside
  // `stages`; `list` itself is not to be read after this.
  const HfstageStages stages(std::move(list));
  using Inputs = HfstageStages::Inputs;
  std::vector<AxisBinding<Inputs>> bindings = {
      {options.transistor_option, [&] { return stages.TransistorAxis(chosen); }}};
  // BindPoints takes the points by pointer and `options` is const, so it works on a copy. The copy
  // stays in scope until `use` has returned.
  PointsOption points = options.points;
  const PointsRules rules{kEveryInput, kSearchInputs, options.transistor_option,
                          static_cast<int>(hfstage::kInputT)};
  if (Status bound = BindPoints(
          options.inputs, rules, &points, [](Inputs & in) -> auto& { return in.core; }, &bindings);
      !bound.ok()) {
    return bound;
  }
  // Every input gets a binding, paired with its column in the stage rows. The index is captured by
  // value because `i` changes with each turn and is gone after the loop, while `input` refers to
  // an element of `options`, which outlives the sweep.
  for (std::size_t i = 0; i < options.inputs.size(); ++i) {
    const auto& input = options.inputs[i];
    bindings.push_back({input.option, [&input, i] {
                          return InputAxis<Inputs>(
                              input, HfstageStages::InputColumn(i),
                              [](Inputs & in) -> auto& { return in.core; });
                        }});
  }
  const Sweep<HfstageStages> sweep(stages, {}, AxesInOrder(*options.app, bindings));
  return use(sweep);
}

// Lists the whole catalogue, then the parts of the file, through the same sweep and Finish as a
// calculation. Its single axis covers every entry, so there is no choice to resolve and no option
// to bind.
Status RunHfstageCatalogue(const std::string& parts, const CommonOptions& common) {
  std::vector<HfTransistor> list;
  if (Status loaded = LoadTransistors(parts, &list); !loaded.ok()) return loaded;
  const HfstageCatalogue catalogue(std::move(list));
  const Sweep<HfstageCatalogue> sweep(catalogue, {}, {catalogue.EveryEntry()});
  return Finish(sweep, common);
}

}  // namespace rfstage
