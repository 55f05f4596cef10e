/*
 * Writes the part of the sheet about the matching networks. NetworksHtml goes through the input
 * and the output port, with PortHeading saying what is matched and FormHtml giving a block to each
 * network found. The networks arrive already designed and rounded; here they are only put into
 * words, tables and schematics. A port without a network, or a form that could not be designed,
 * shows its reason instead.
 */
#include "rfstage/sheet_networks.h"

#include <cmath>
#include <complex>

#include "rfstage/sheet_svg.h"

namespace rfstage {

namespace {

// "12.5 − j3.2 Ω".
std::string ImpedanceText(std::complex<double> z) {
  // The sign is written apart from the number, hence the absolute value; an imaginary part of zero
  // takes the plus.
  return SiText(z.real(), "") + (z.imag() < 0 ? " − j" : " + j") + SiText(std::abs(z.imag()), "") +
         " Ω";
}

// A cell.
std::string Td(const std::string& text) { return "<td>" + HtmlEscape(text) + "</td>"; }

// One form: its schematic and its table, or why it is not designed.
std::string FormHtml(const MatchedNetwork& network, Port port, const NetworkOptions& options) {
  std::string html = "<div class=\"net\"><h3>" + HtmlEscape(TopologyName(network.design.topology));
  if (network.design.fault != DesignFault::kNone) {
    // This return closes the heading and the block itself, and skips the figures and components of
    // a design that failed.
    return html +
           "</h3><p class=\"none\">not designed: " + HtmlEscape(DesignFaultReason(network.design)) +
           "</p></div>\n";
  }
  html += ": Q " + HtmlEscape(SiText(network.design.loaded_q, "")) + ", 3 dB bandwidth " +
          HtmlEscape(SiText(network.design.bandwidth, "Hz")) + "</h3>\n";
  html += SchematicSvg(network.design.components, options.r0,
                       port == Port::kInput ? "transistor input" : "collector");
  html += "<table><tr><th>#</th><th>connection</th><th>exact</th><th>" +
          HtmlEscape(options.series) + "</th></tr>\n";
  // The same index reads the exact and the standard component, so when `rounded` is set the
  // standard list must have the same order and at least the same length. Without rounding it is
  // not read and the cell gets a dash.
  for (std::size_t i = 0; i < network.design.components.size(); ++i) {
    const Component& c = network.design.components[i];
    // Whatever is not an inductor is treated as a capacitor, both for the unit here and for the
    // letter in the table.
    const std::string_view unit = c.kind == ElementKind::kInductor ? "H" : "F";
    html += "<tr>" + Td(std::to_string(i + 1)) +
            Td(std::string(c.placement == Placement::kSeries ? "series " : "shunt ") +
               (c.kind == ElementKind::kInductor ? "L" : "C")) +
            Td(SiText(c.value, unit)) +
            Td(network.standard.rounded ? SiText(network.standard.components[i].value, unit)
                                        : std::string("—")) +
            "</tr>\n";
  }
  html += "</table>\n";
  if (network.standard.rounded) {
    html += "<p>with the standard values: return loss " +
            HtmlEscape(SiText(network.standard.return_loss_db, "dB")) + ", VSWR " +
            HtmlEscape(SiText(network.standard.vswr, "")) + "</p>\n";
  }
  return html + "</div>\n";
}

// What a port's networks match.
std::string PortHeading(const PointReport& report, Port port, const PortNetworks& networks) {
  const PortAsk& ask = port == Port::kInput ? report.input : report.output;
  std::string html = "<h3>" + std::string(port == Port::kInput ? "Input" : "Output") + " port";
  // The impedance asked for is optional: without it the heading is just "Input port" or "Output
  // port", and neither the target nor the frequency is shown.
  if (ask.asked) {
    html += ": " + HtmlEscape(ask.source) + " = " + HtmlEscape(ImpedanceText(*ask.asked)) +
            ", presents " + HtmlEscape(ImpedanceText(networks.target.impedance)) + " at " +
            HtmlEscape(SiText(ask.frequency, "Hz"));
  }
  return html + "</h3>\n";
}

}  // namespace

std::string NetworksHtml(const PointReport& report, const std::array<PortNetworks, 2>& ports,
                         const NetworkOptions& options) {
  std::string html = "<h2>Matching networks (R0 = " + HtmlEscape(SiText(options.r0, "Ω")) +
                     ", components from the R0 end)</h2>\n";
  for (const Port port : {Port::kInput, Port::kOutput}) {
    // The value of Port is the index into `ports`, so the array has to be filled in the order of
    // that enum.
    const PortNetworks& networks = ports[static_cast<std::size_t>(port)];
    html += PortHeading(report, port, networks);
    // The reason takes the place of the whole grid; the loop then goes on, so the other port is
    // still written.
    if (!networks.no_network.empty()) {
      html += "<p class=\"none\">" + HtmlEscape(networks.no_network) + "</p>\n";
      continue;
    }
    html += "<div class=\"cols\">";
    for (const MatchedNetwork& network : networks.result.networks) {
      html += FormHtml(network, port, options);
    }
    html += "</div>\n";
  }
  return html + "<p class=\"none\">" + HtmlEscape(kBandwidthNote) + "</p>\n";
}

}  // namespace rfstage
