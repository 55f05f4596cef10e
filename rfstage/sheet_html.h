// The design sheet of one point as one self-contained HTML file: inline CSS (with print rules
// for A4) and inline SVG, no script and no external resource.
#ifndef RFSTAGE_SHEET_HTML_H_
#define RFSTAGE_SHEET_HTML_H_

#include <array>
#include <string>
#include <string_view>

#include "rfstage/design_commands.h"
#include "rfstage/stage_point.h"

namespace rfstage {

/// Everything the sheet shows.
struct SheetContent {
  const PointReport& report;                 ///< the point
  const std::array<PortNetworks, 2>& ports;  ///< the networks of the input and the output
  const NetworkOptions& network;             ///< R0, Q, series
  std::string command_line;                  ///< the command that makes this sheet again
  std::string version;                       ///< rfstage's version
  std::string date;                          ///< when it was made, "2026-12-25 10:40 UTC"
};

/// The text of a quantity's value as the sheet (and its tests) write it: the shortest text of
/// the stored single, "yes"/"no" for a flag, "—" when not reached.
std::string EntryValueText(const ReportEntry& entry);

/// The unit as the sheet writes it after a value: "Hz", "Ω", "°", "°C"; empty for none.
std::string_view SheetUnit(kit::Unit unit);

/// The sheet.
std::string SheetHtml(const SheetContent& content);

}  // namespace rfstage

#endif  // RFSTAGE_SHEET_HTML_H_
