/*
 * Declares the three calculating programs under one parent command, computes the point of the
 * program that was parsed, and designs matching networks for that point's two ports. The `app`
 * pointers set during declaration later tell which program was given, so DeclareDesignPrograms has
 * to run before HideOptions and DesignPoint. All three programs write their network options into
 * one shared NetworkOptions.
 */
#include "rfstage/design_commands.h"

#include <cmath>

namespace rfstage {

namespace {

// --r0, --q and --series on a program's subcommand.
void AddNetworkOptions(CLI::App* program, NetworkOptions* options) {
  program->add_option("--r0", options->r0, "the resistance to match to, ohm (default 50)")
      ->type_name("OHM")
      ->check(CLI::PositiveNumber);
  // Each program has its own --q option bound to the same `q`, so every pointer is kept for QGiven
  // to ask.
  options->q_options.push_back(
      program->add_option("--q", options->q, "the loaded Q of the pi and T networks")
          ->type_name("Q")
          ->check(CLI::PositiveNumber));
  program
      ->add_option("--series", options->series,
                   "round the components to E12, E24 or E96 (default E24)")
      ->type_name("SERIES")
      ->check(CLI::Validator(
          [](std::string& text) -> std::string {
            // CLI11 takes an empty string from a validator as acceptance and any other string as
            // the error to show.
            return ParseSeries(text) ? "" : "\"" + text + "\" is not a series: E12, E24 or E96";
          },
          ""));
}

// Whether --q was given to the program run.
bool QGiven(const NetworkOptions& options) {
  // The count is asked because `q` alone cannot tell: it holds 0 when no --q was typed, which is
  // no usable Q.
  for (const CLI::Option* option : options.q_options) {
    if (option->count() > 0) return true;
  }
  return false;
}

}  // namespace

void DeclareDesignPrograms(CLI::App* design, DesignCommand* command, CommonOptions* common) {
  // With exactly one program required, DesignPoint can take "neither mwstage nor hfstage" to mean
  // mwmult.
  design->require_subcommand(1);
  DeclareMwstage(*design, &command->mwstage, common);
  DeclareHfstage(*design, &command->hfstage, common);
  DeclareMwmult(*design, &command->mwmult, common);
  for (CLI::App* program : {command->mwstage.app, command->hfstage.app, command->mwmult.app}) {
    AddNetworkOptions(program, &command->network);
  }
}

void HideOptions(const DesignCommand& command, std::initializer_list<const char*> names) {
  for (CLI::App* program : {command.mwstage.app, command.hfstage.app, command.mwmult.app}) {
    for (const char* name : names) {
      // A name that a program does not declare is skipped. An empty group only removes the option
      // from the help; the parser still accepts it, so refusing it is left to the run.
      if (CLI::Option* option = program->get_option_no_throw(name)) option->group("");
    }
  }
}

Status DesignPoint(const DesignCommand& command, bool sweeps, PointReport* report) {
  if (command.mwstage.app->parsed()) {
    if (command.mwstage.search) return Status::Usage("--search: not for a design of one point");
    return MwstagePoint(command.mwstage, sweeps, report);
  }
  if (command.hfstage.app->parsed()) {
    if (command.hfstage.search) return Status::Usage("--search: not for a design of one point");
    return HfstagePoint(command.hfstage, sweeps, report);
  }
  return MwmultPoint(command.mwmult, sweeps, report);
}

std::string_view PortName(Port port) { return port == Port::kInput ? "input" : "output"; }

std::array<PortNetworks, 2> DesignPorts(const PointReport& report, const NetworkOptions& options) {
  std::array<PortNetworks, 2> ports;
  for (const Port port : {Port::kInput, Port::kOutput}) {
    const PortAsk& ask = port == Port::kInput ? report.input : report.output;
    // The port's enumerator is the index here, so both enumerators have to stay below 2.
    PortNetworks& networks = ports[static_cast<std::size_t>(port)];
    // `no_mode` speaks for the whole point and so stops both ports; a port that was not asked for
    // stops alone, with its own source named as not reached. Either way `target` and `result` keep
    // their defaults, so `no_network` has to be looked at before them.
    if (!report.no_mode.empty() || !ask.asked) {
      networks.no_network =
          "no mode: " + (report.no_mode.empty() ? ask.source + " not reached" : report.no_mode);
      continue;
    }
    networks.target = {options.r0, PortTarget(port, *ask.asked), ask.frequency};
    // The request starts without a Q, and only a typed --q fills it in. The series was checked
    // when parsed, so E24 is just the fallback that unwraps the optional.
    MatchRequest request{networks.target, std::nullopt,
                         ParseSeries(options.series).value_or(ValueSeries::kE24)};
    if (QGiven(options)) request.q = options.q;
    networks.result = DesignMatch(request);
    // A refused target still leaves `target` and `result` filled in, with the fault also put into
    // words.
    if (networks.result.fault != TargetFault::kNone) {
      networks.no_network = std::string(TargetFaultText(networks.result.fault));
    }
  }
  return ports;
}

}  // namespace rfstage
