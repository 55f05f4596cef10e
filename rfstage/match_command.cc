// rfstage match PROGRAM: the matching networks of both ports of one point, a row per component.
#include <cmath>
#include <cstdio>

#include "rfstage/design_commands.h"

namespace rfstage {

namespace {

// The columns of the rows.
const std::vector<Column>& MatchColumns() {
  // The order here must stay that of the MatchColumn enumerators: a cell is placed by its
  // enumerator and headed by the entry at the same index, so a column added to one list alone puts
  // values under the wrong heading.
  static const std::vector<Column> columns = {{"port", ColumnKind::kText, {}},
                                              {"frequency_Hz", ColumnKind::kNumber, {}},
                                              {"R0_Ohm", ColumnKind::kNumber, {}},
                                              {"R_Ohm", ColumnKind::kNumber, {}},
                                              {"X_Ohm", ColumnKind::kNumber, {}},
                                              {"network", ColumnKind::kText, {}},
                                              {"loaded_Q", ColumnKind::kNumber, {}},
                                              {"bandwidth_Hz", ColumnKind::kNumber, {}},
                                              {"position", ColumnKind::kWhole, {}},
                                              {"placement", ColumnKind::kText, {}},
                                              {"element", ColumnKind::kText, {}},
                                              {"value", ColumnKind::kNumber, {}},
                                              {"unit", ColumnKind::kText, {}},
                                              {"standard_value", ColumnKind::kNumber, {}},
                                              {"return_loss_dB", ColumnKind::kNumber, {}},
                                              {"VSWR", ColumnKind::kNumber, {}},
                                              {"note", ColumnKind::kText, {}}};
  return columns;
}

// The column positions.
enum MatchColumn : std::size_t {
  kPort,
  kFrequency,
  kR0,
  kR,
  kX,
  kNetwork,
  kQ,
  kBandwidth,
  kPosition,
  kPlacement,
  kElement,
  kValue,
  kUnit,
  kStandard,
  kReturnLoss,
  kVswr,
  kNote,
  // Standing last, it equals the number of columns, 17, and gives each row its size.
  kColumnCount
};

// The designs are computed in double; narrowing happens only here, as a value enters its cell, so
// no calculation loses precision to the output.
float Single(double value) { return static_cast<float>(value); }

// The cells every row of a port has.
Row PortRow(Port port, const PortNetworks& networks) {
  Row row(kColumnCount);
  row[kPort] = std::string(PortName(port));
  // With no network and a frequency of exactly 0, the port keeps only its name and the four
  // figures stay empty. A port refused for another reason, such as a negative resistance at a
  // non-zero frequency, still shows its figures beside the note.
  if (!networks.no_network.empty() && networks.target.frequency == 0.0) return row;
  row[kFrequency] = Single(networks.target.frequency);
  row[kR0] = Single(networks.target.r0);
  row[kR] = Single(networks.target.impedance.real());
  row[kX] = Single(networks.target.impedance.imag());
  return row;
}

// The rows of one network: a row per component, or one saying why it is not designed.
void NetworkRows(const Row& port_row, const MatchedNetwork& network, Writer* writer) {
  // Works on a copy, so the caller can pass the same port row for the next network without cells
  // of this one left in it.
  Row row = port_row;
  row[kNetwork] = std::string(TopologyName(network.design.topology));
  // A form that was not designed has no components to list, so its single row carries the reason
  // in place of Q, bandwidth and values.
  if (network.design.fault != DesignFault::kNone) {
    row[kNote] = DesignFaultReason(network.design);
    writer->Write(row);
    return;
  }
  row[kQ] = Single(network.design.loaded_q);
  row[kBandwidth] = Single(network.design.bandwidth);
  // Return loss and VSWR belong to the whole rounded network and so repeat on each of its
  // component rows. When rounding failed they stay empty and the note tells why.
  if (network.standard.rounded) {
    row[kReturnLoss] = Single(network.standard.return_loss_db);
    row[kVswr] = Single(network.standard.vswr);
  } else {
    row[kNote] = std::string("a value has no standard neighbour");
  }
  // The one row is reused: each pass overwrites the cells that differ between components, and the
  // rest carry over. Positions count from 1 at the R0 end.
  for (std::size_t i = 0; i < network.design.components.size(); ++i) {
    const Component& c = network.design.components[i];
    const bool inductor = c.kind == ElementKind::kInductor;
    row[kPosition] = static_cast<std::int64_t>(i + 1);
    row[kPlacement] = std::string(c.placement == Placement::kSeries ? "series" : "shunt");
    row[kElement] = std::string(inductor ? "L" : "C");
    row[kValue] = Single(c.value);
    row[kUnit] = std::string(inductor ? "H" : "F");
    // The test is needed for the index as well: a network that could not be rounded has an empty
    // standard component list.
    if (network.standard.rounded) row[kStandard] = Single(network.standard.components[i].value);
    writer->Write(row);
  }
}

// The options of the calculating subcommand that a design does not take.
Status RefuseRowOptions(const CommonOptions& common, bool sheet) {
  // The first option found set decides the message. With `sheet` true an output file is accepted,
  // while the other three are still refused.
  if (!common.sort.empty()) return Status::Usage("--sort: not for a design of one point");
  if (!common.plot.empty()) return Status::Usage("--plot: not for a design of one point");
  if (!common.columns.empty()) return Status::Usage("--columns: not for a design of one point");
  if (!sheet && !common.output.empty()) {
    return Status::Usage("--output: match writes its rows to stdout; a file is for rfstage sheet");
  }
  return Status::Ok();
}

}  // namespace

void DeclareMatch(CLI::App& app, DesignCommand* command, CommonOptions* common) {
  command->app = app.add_subcommand(
      "match", "the matching networks of both ports of one point of mwstage, hfstage or mwmult");
  DeclareDesignPrograms(command->app, command, common);
  HideOptions(*command, {"--search", "--sort", "--plot", "--output", "--columns"});
  command->app->footer(HelpFooter(false));
}

// Refused options and a failed point return before the writer exists, so no row precedes their
// error.
Status RunMatch(const DesignCommand& command, const CommonOptions& common) {
  if (Status refused = RefuseRowOptions(common, false); !refused.ok()) return refused;
  PointReport report;
  if (Status point = DesignPoint(command, false, &report); !point.ok()) return point;
  // The count tells a format the user typed from a default. Without one, a terminal gets a table
  // and other output gets CSV.
  const bool format_given = common.format_option != nullptr && common.format_option->count() > 0;
  const Format format =
      format_given ? common.format : (common.terminal ? Format::kTable : Format::kCsv);
  // Declared before the writer, which is given its address, so that it is destroyed after it.
  OutputStream stream(stdout);
  std::unique_ptr<Writer> writer = MakeWriter(format, MatchColumns(), &stream);
  const std::array<PortNetworks, 2> ports = DesignPorts(report, command.network);
  // Without a mode neither port has anything to design: one row with only the note stands for
  // both, its text taken from the input port.
  if (!report.no_mode.empty()) {
    Row row(kColumnCount);
    row[kNote] = ports[0].no_network;
    writer->Write(row);
  } else {
    for (const Port port : {Port::kInput, Port::kOutput}) {
      // The enumerator is the index, so the array must hold the input port at 0 and the output
      // port at 1.
      const PortNetworks& networks = ports[static_cast<std::size_t>(port)];
      Row row = PortRow(port, networks);
      if (!networks.no_network.empty()) {
        row[kNote] = networks.no_network;
        writer->Write(row);
        continue;
      }
      for (const MatchedNetwork& network : networks.result.networks) {
        NetworkRows(row, network, writer.get());
      }
    }
  }
  // A port or form without a network is reported as a row, not as a failure; the status comes from
  // how the output ended.
  writer->Finish();
  return Ended(stream, stdout, nullptr, Ending::kDone);
}

}  // namespace rfstage
