/*
 * Turns a calculated point into one HTML page. SheetHtml writes the head with the inline style,
 * then the sections in reading order, joining the strings that the section helpers and
 * NetworksHtml return. Tables go through EntryTable and Td, so values are formatted and escaped in
 * one place. The helpers keep no state and calculate nothing new: a quantity that was not reached
 * shows as a dash, and a section without data is left out or says so.
 */
#include "rfstage/sheet_html.h"

#include <cmath>

#include "rfstage/number_text.h"
#include "rfstage/sheet_networks.h"
#include "rfstage/sheet_svg.h"

namespace rfstage {

namespace {

// The classes cols, net and none are also used by the markup of NetworksHtml, so renaming one
// means changing both. A4 less the 9mm margins leaves 192mm, which is why the 190mm limit for the
// screen is lifted in print.
constexpr std::string_view kStyle = R"(<style>
@page { size: A4; margin: 9mm; }
body { font-family: "DejaVu Sans", sans-serif; font-size: 7.4pt; color: #111; margin: 0 auto;
       max-width: 190mm; }
h1 { font-size: 12pt; margin: 0 0 2mm 0; }
h2 { font-size: 9pt; margin: 2.5mm 0 1mm 0; border-bottom: 0.4pt solid #666; }
h3 { font-size: 8pt; margin: 1.5mm 0 0.5mm 0; }
table { border-collapse: collapse; width: 100%; }
th, td { border-bottom: 0.3pt solid #bbb; padding: 0.2mm 1mm; text-align: left;
         vertical-align: top; }
td.v { text-align: right; white-space: nowrap; }
code { font-size: 6.8pt; word-break: break-all; }
.cols { display: grid; grid-template-columns: 1fr 1fr; column-gap: 5mm; }
.net { break-inside: avoid; min-width: 0; }
.net svg { max-width: 100%; height: auto; }
.ink, .wire { stroke: #111; stroke-width: 1.2; fill: none; }
.curve { stroke: #1565c0; stroke-width: 1.5; fill: none; }
.marker { stroke: #c62828; stroke-width: 1; stroke-dasharray: 3 2; }
.limit { stroke: #c62828; stroke-width: 1.2; stroke-dasharray: 4 2; }
.limit-text { fill: #c62828; }
.bar { fill: #7cb342; } .bar-low { fill: #e53935; }
svg text { font-size: 9px; fill: #111; } svg text.small { font-size: 8px; }
.sweeps svg { width: 24.5%; height: auto; }
.none { color: #555; }
@media print { body { max-width: none; } }
</style>)";

// A cell.
std::string Td(std::string_view text, bool value = false) {
  // Escapes the text itself, so callers pass it raw; markup or text already escaped would show its
  // tags and entities on the page.
  return std::string(value ? "<td class=\"v\">" : "<td>") + HtmlEscape(text) + "</td>";
}

// A value with its unit.
std::string WithUnit(const ReportEntry& entry) {
  const std::string value = EntryValueText(entry);
  const std::string_view unit = SheetUnit(entry.unit);
  // The unit needs a value before it: 50 in ohms gives "50 Ω", but a missing value gives the dash
  // alone.
  return entry.value && !unit.empty() ? value + " " + std::string(unit) : value;
}

// A table of entries: symbol, meaning, value with unit; with the dialogue's label first when
// `labels`.
std::string EntryTable(const std::vector<ReportEntry>& entries, bool labels) {
  std::string html = "<table><tr>";
  html += labels ? "<th>label</th>" : "";
  html += "<th>symbol</th><th>meaning</th><th>value</th></tr>\n";
  for (const ReportEntry& entry : entries) {
    // The label cell follows the same condition as its heading above, which keeps the columns
    // aligned.
    html += "<tr>" + (labels ? Td(entry.label) : "") + Td(entry.symbol) + Td(entry.meaning) +
            Td(WithUnit(entry), true) + "</tr>\n";
  }
  return html + "</table>\n";
}

// What was asked.
std::string AskedSection(const SheetContent& c) {
  std::string html = "<h2>What was asked</h2>\n<div class=\"cols\"><div>";
  html += EntryTable(c.report.inputs, false) + "</div><div><table>";
  html += "<tr><th>program</th>" + Td(c.report.program) + "</tr>";
  if (!c.report.transistor.empty())
    html += "<tr><th>transistor</th>" + Td(c.report.transistor) + "</tr>";
  html += "<tr><th>version</th>" + Td("rfstage " + c.version) + "</tr>";
  html += "<tr><th>date</th>" + Td(c.date) + "</tr>";
  // Written without Td, which would escape the code element; the command therefore has to be
  // escaped here.
  html += "<tr><th>command</th><td><code>" + HtmlEscape(c.command_line) + "</code></td></tr>";
  return html + "</table></div></div>\n";
}

// The warnings and checks with their meanings.
std::string NotesSection(const PointReport& report) {
  std::string html = "<h2>Warnings and checks</h2>\n";
  if (report.notes.empty()) return html + "<p class=\"none\">none: every check passed</p>\n";
  html += "<table><tr><th>the program says</th><th>meaning</th><th>what to try</th></tr>\n";
  for (const ReportNote& note : report.notes) {
    html += "<tr>" + Td(note.text) + Td(note.meaning) + Td(note.advice) + "</tr>\n";
  }
  return html + "</table>\n";
}

// The reserves as bars.
std::string ReservesSection(const PointReport& report) {
  std::vector<ReserveBar> bars;
  for (const ReportEntry& entry : report.results) {
    // Reserves are recognised by the prefix of their symbol. Entries without a value are passed
    // over, since a bar needs a number and reading an empty optional is undefined.
    if (entry.symbol.starts_with("res_") && entry.value)
      bars.push_back({entry.symbol, *entry.value});
  }
  std::string html = "<h2>Reserves</h2>\n";
  if (bars.empty()) {
    // No bars can mean two things: the program has no such results, or no mode was found and they
    // have no values. The text of no_mode tells them apart.
    return html + "<p class=\"none\">" +
           (report.no_mode.empty() ? "this program reports no reserves" : "no mode") + "</p>\n";
  }
  return html + ReserveChartSvg(bars) + "\n";
}

// The sweeps around the point.
std::string SweepsSection(const PointReport& report) {
  // Returns nothing at all, so that no heading stands over an empty section.
  if (report.sweeps.empty()) return {};
  std::string html = "<h2>Around the point</h2>\n<div class=\"sweeps\">";
  for (const SweepCurve& curve : report.sweeps) html += SweepChartSvg(curve);
  return html + "</div>\n";
}

}  // namespace

std::string_view SheetUnit(kit::Unit unit) {
  switch (unit) {
    case kit::Unit::kOhm: return "Ω";
    case kit::Unit::kDegree: return "°";
    case kit::Unit::kCelsius: return "°C";
    default: return kit::UnitName(unit);
  }
}

std::string EntryValueText(const ReportEntry& entry) {
  if (!entry.value) return "—";
  // A flag is stored as a number too, so it has to be caught before the number is formatted.
  if (entry.form == kit::Form::kFlag) return *entry.value != 0 ? "yes" : "no";
  // Narrowed to a single to get its short text: the single 0.1 held as a double is
  // 0.10000000149..., and those digits would otherwise show.
  return SingleText(static_cast<float>(*entry.value));
}

std::string SheetHtml(const SheetContent& c) {
  std::string title = "Design sheet: " + c.report.program;
  if (!c.report.transistor.empty()) title += ", " + c.report.transistor;
  std::string html = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n";
  html +=
      "<title>" + HtmlEscape(title) + "</title>\n" + std::string(kStyle) + "\n</head>\n<body>\n";
  html += "<h1>" + HtmlEscape(title) + "</h1>\n";
  html += AskedSection(c);
  html += "<h2>Mode</h2>\n";
  // The reason stands above the results and does not replace them: the table still follows, with
  // dashes for what was not reached.
  if (!c.report.no_mode.empty()) {
    html += "<p><strong>no mode: " + HtmlEscape(c.report.no_mode) + "</strong></p>\n";
  }
  html += EntryTable(c.report.results, true) + "<div class=\"cols\"><div>\n";
  // Without a record the left column stays empty but is still closed below, so the notes and
  // reserves keep their place on the right.
  if (!c.report.record.empty()) {
    html += "<h2>Transistor record</h2>\n" + EntryTable(c.report.record, false);
  }
  html += "</div><div>\n" + NotesSection(c.report) + ReservesSection(c.report) + "</div></div>\n";
  html += SweepsSection(c.report) + NetworksHtml(c.report, c.ports, c.network);
  return html + "</body>\n</html>\n";
}

}  // namespace rfstage
