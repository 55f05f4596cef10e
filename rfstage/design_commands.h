// rfstage match and rfstage sheet: the matching networks and the design sheet of one point of
// a calculating subcommand, whose options they declare as it does.
#ifndef RFSTAGE_DESIGN_COMMANDS_H_
#define RFSTAGE_DESIGN_COMMANDS_H_

#include <CLI/CLI.hpp>
#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rfstage/commands.h"
#include "rfstage/match_design.h"
#include "rfstage/stage_point.h"

namespace rfstage {

/// The options of the networks, as parsed.
struct NetworkOptions {
  double r0 = 50.0;                     ///< --r0, Ω
  double q = 0.0;                       ///< --q, the loaded Q of the π and T networks ...
  std::vector<CLI::Option*> q_options;  ///< ... when one of these (a program's --q) was given
  std::string series = "E24";           ///< --series, checked when parsed
};

/// The options of `rfstage match` or `rfstage sheet`: a program's subcommand under it.
struct DesignCommand {
  CLI::App* app{};         ///< match or sheet
  MwstageOptions mwstage;  ///< ... mwstage
  HfstageOptions hfstage;  ///< ... hfstage
  MwmultOptions mwmult;    ///< ... mwmult
  NetworkOptions network;  ///< the networks' options
};

/// Declares `rfstage match PROGRAM` on `app`.
void DeclareMatch(CLI::App& app, DesignCommand* command, CommonOptions* common);
/// Declares `rfstage sheet PROGRAM` on `app`.
void DeclareSheet(CLI::App& app, DesignCommand* command, CommonOptions* common);

/// rfstage match.
Status RunMatch(const DesignCommand& command, const CommonOptions& common);
/// rfstage sheet.
Status RunSheet(const DesignCommand& command, const CommonOptions& common);

/// Declares the three programs' subcommands and the networks' options under `design`.
void DeclareDesignPrograms(CLI::App* design, DesignCommand* command, CommonOptions* common);

/// Hides the options `names` of the three programs from their help (a design refuses them).
void HideOptions(const DesignCommand& command, std::initializer_list<const char*> names);

/// The point of the program given under `command`, with its sweeps when `sweeps`.
Status DesignPoint(const DesignCommand& command, bool sweeps, PointReport* report);

/// The networks of both ports of `report`: each port's result, or its fault when it has no
/// mode (`reasons` then holds why).
struct PortNetworks {
  MatchTarget target;      ///< what was designed for
  MatchResult result;      ///< the networks, or the target's fault
  std::string no_network;  ///< why there is no network; empty when there are networks
};

/// The input's and the output's networks of a point.
std::array<PortNetworks, 2> DesignPorts(const PointReport& report, const NetworkOptions& options);

/// The name of a port: "input" or "output".
std::string_view PortName(Port port);

}  // namespace rfstage

#endif  // RFSTAGE_DESIGN_COMMANDS_H_
