// rfstage mwmult.
#include <cctype>

#include "console/file_read.h"
#include "mwmult/parameter_reader.h"
#include "rfstage/commands.h"
#include "rfstage/mwmult_sweep.h"

namespace rfstage {

namespace {

using Inputs = mwmult::ScriptedInputs;
using Quantity = kit::Quantity<Inputs>;

// The nineteen values of the parameter set (the inputs before the typed amplitude).
std::span<const Quantity> SetValues() {
  // The order of this span is also the column order of the rows: SetAxis takes an entry's offset
  // in it as the column, and the amplitude follows at index kSetValues.
  return mwmult::InputQuantities().first(mwmult::kSetValues);
}

// The value named `name` (letters in either case), or nothing.
const Quantity* ValueNamed(const std::string& name) {
  // Only the typed name is raised to capitals; the table's symbol is compared as it stands, so a
  // symbol has to be in capitals to be found.
  for (const Quantity& value : SetValues()) {
    // Equal lengths are settled first, so a mere prefix never matches and value.symbol[k] stays in
    // range.
    bool same = value.symbol.size() == name.size();
    for (std::size_t k = 0; same && k < name.size(); ++k) {
      // toupper is undefined for negative arguments, which the bytes of a non-ASCII name would be
      // where char is signed; hence the cast.
      same = std::toupper(static_cast<unsigned char>(name[k])) == value.symbol[k];
    }
    if (same) return &value;
  }
  return nullptr;
}

// The names of the nineteen values, as the help and the errors list them.
std::string ValueNames() {
  std::string names;
  for (const Quantity& value : SetValues())
    names += (names.empty() ? "" : " ") + std::string(value.symbol);
  return names;
}

// The axis of one --set NAME=VALUES.
Status SetAxis(const std::string& text, std::vector<Axis<Inputs>>* axes) {
  const std::size_t equals = text.find('=');
  // Without an equals sign, npos makes substr take the whole text, so this lookup is well defined
  // and the test below turns the text down.
  const Quantity* value = ValueNamed(text.substr(0, equals));
  if (equals == std::string::npos || value == nullptr) {
    return Status::Usage("--set: \"" + text + "\" is not NAME=VALUES with NAME one of " +
                         ValueNames());
  }
  const std::string option = "--set " + text.substr(0, equals);
  const bool whole = value->form == kit::Form::kWhole;
  const ParsedValues parsed =
      ParseValues(text.substr(equals + 1), whole ? Numbers::kWhole : Numbers::kReal, value->unit);
  // A reason means the parse failed, so it is checked before the parsed values are touched.
  if (!parsed.reason.empty()) return Status::Usage(option + ": " + parsed.reason);
  const Values& values = parsed.values.front();
  // The pointer's distance from the start of the table is the column: the third value gets column
  // 2. This holds because the constructor of MwmultModes puts the input columns first.
  const int column = static_cast<int>(value - SetValues().data());
  // Repeats are found by column and not by text, so the same name typed once in small letters and
  // once in capitals still counts as given twice. The amplitude's column is kSetValues, which no
  // set can have.
  for (const Axis<Inputs>& earlier : *axes) {
    if (earlier.shape.column == column) return Status::Usage(option + ": given twice");
  }
  Axis<Inputs> axis;
  axis.shape = {option, column, values.size(), values.spacing() == Spacing::kLogarithmic,
                values.at(0)};
  // The values are captured by copy, since the parsed result ends with this call while the axis
  // lives on in the sweep.
  axis.apply = [write = value->write, values](Inputs& in, std::size_t i) {
    write(in, values.at(i));
  };
  // Only an evenly or logarithmically spaced axis of real numbers can be evaluated between its
  // points; a list has no rule for what lies between, and a whole-number input can't take a
  // fraction.
  if (values.spacing() != Spacing::kList && !whole) {
    axis.shape.range = true;
    axis.value = [values](std::size_t i) { return values.at(i); };
    // An arbitrary x is rounded to single precision before it is written: 0.1 goes in as about
    // 0.10000000149.
    axis.set = [write = value->write](Inputs& in, double x) {
      write(in, static_cast<double>(static_cast<float>(x)));
    };
  }
  axes->push_back(std::move(axis));
  return Status::Ok();
}

// The axes of the sets and the amplitude in the order given: the --set options one by one.
Status AxesGiven(const MwmultOptions& options, std::vector<Axis<Inputs>>* axes) {
  // CLI11 lists an option in parse_order once for each time it was given, so next_set walks
  // options.sets in step with it. A set, the amplitude and a second set yield three axes in just
  // that order.
  std::size_t next_set = 0;
  bool amplitude_done = false;
  for (const CLI::Option* given : options.app->parse_order()) {
    if (given == options.set_option && next_set < options.sets.size()) {
      if (Status set = SetAxis(options.sets[next_set++], axes); !set.ok()) return set;
    } else if (given == options.amplitude.option && !amplitude_done) {
      amplitude_done = true;
      axes->push_back(InputAxis<Inputs>(options.amplitude,
                                        MwmultModes::InputColumn(mwmult::kSetValues),
                                        [](Inputs& in) -> Inputs& { return in; }));
    }
  }
  return Status::Ok();
}

// The parameter set of the file `path` (all zero without one).
Status ReadFile(const std::string& path, mwmult::ParameterSet* set) {
  // With no path the set is left untouched, so the caller's initial values stand.
  if (path.empty()) return Status::Ok();
  // The dialogue's own bound: what mwmult reads, rfstage reads.
  const kit::FileText file = kit::ReadRegularFile(path, mwmult::kLongestParameterFile);
  if (file.status != kit::FileReadStatus::kRead) {
    return Status::FileError("--file: " + path + ": " + file.reason);
  }
  // A file that can't be read is a file error, but one that is read and has a bad line is a usage
  // error, reported as path, line and cause.
  if (const auto fault = mwmult::ReadParameterGroup(file.text, set)) {
    return Status::Usage("--file: " + path + ":" + std::to_string(fault->line) + ": " +
                         fault->what);
  }
  return Status::Ok();
}

}  // namespace

// CLI11 stores into the fields of options while it parses, so the object must outlive the parse.
// The app and option pointers saved here are what AxesGiven later uses to recover the order of the
// options.
void DeclareMwmult(CLI::App& app, MwmultOptions* options, CommonOptions* common) {
  CLI::App* command = app.add_subcommand("mwmult", "microwave frequency multiplier mode");
  options->app = command;
  command->add_option("--file", options->file, "read the nineteen values from this INPUTP.PAR file")
      ->type_name("FILE");
  // A vector option would otherwise swallow the words after it; with extra arguments off, each
  // --set takes one text, which keeps sets and parse_order paired in AxesGiven.
  options->set_option = command
                            ->add_option("--set", options->sets,
                                         "set one of the nineteen values (" + ValueNames() +
                                             "), over the file's; may be given again")
                            ->type_name("NAME=VALUES")
                            ->allow_extra_args(false);
  DeclareInput(command, mwmult::InputQuantities()[mwmult::kSetValues],
               "(taken only where the program asks for a smaller one: the load is too high)",
               &options->amplitude);
  AddOutputOptions(command, common);
  command->footer(HelpFooter(true));
}

Status RunMwmult(const MwmultOptions& options, const CommonOptions& common) {
  return WithMwmultModes(options,
                         [&](const Sweep<MwmultModes>& sweep) { return Finish(sweep, common); });
}

// The sweep and the modes it runs on are locals, so the callback must finish with them before it
// returns. Errors in the options are returned before the file is opened.
Status WithMwmultModes(const MwmultOptions& options,
                       const std::function<Status(const Sweep<MwmultModes>&)>& use) {
  std::vector<Axis<Inputs>> axes;
  if (Status given = AxesGiven(options, &axes); !given.ok()) return given;
  Inputs base;
  // The file fills the base inputs and the axes write on top of them, which is how a --set value
  // prevails over the file's.
  if (Status read = ReadFile(options.file, &base.parameters); !read.ok()) return read;
  const MwmultModes modes;
  const Sweep<MwmultModes> sweep(modes, base, std::move(axes));
  return use(sweep);
}

}  // namespace rfstage
