// The matching networks' part of the design sheet: for each port what is matched, and for
// each form its schematic, its components exact and standard, its Q, bandwidth, return loss
// and VSWR.
#ifndef RFSTAGE_SHEET_NETWORKS_H_
#define RFSTAGE_SHEET_NETWORKS_H_

#include <array>
#include <string>

#include "rfstage/design_commands.h"

namespace rfstage {

/// The HTML of the networks of both ports.
std::string NetworksHtml(const PointReport& report, const std::array<PortNetworks, 2>& ports,
                         const NetworkOptions& options);

}  // namespace rfstage

#endif  // RFSTAGE_SHEET_NETWORKS_H_
