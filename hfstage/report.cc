#include "hfstage/report.h"

#include <string>
#include <string_view>

#include "console/console.h"
#include "console/cp866.h"
#include "hfstage/lines.h"

namespace hfstage {

using kit::EmptyLine;
using kit::Line;
using kit::RunTimeError;
using kit::ValueLine;
using kit::operator""_cp866;

namespace {

/// Prints the report's lines for one outcome; a value line whose value faulted shows the
/// error display instead, before its label, as the value is needed before the label.
class ReportPrinter {
 public:
  /// A printer for `outcome` of the calculation of `inputs`.
  ReportPrinter(const StageInputs& inputs, const StageOutcome& outcome)
      : in_(inputs), r_(outcome.results), v_(outcome.report), fault_(outcome.fault) {}

  /// The energy parameters: output power, excitation, gain, consumption, losses, efficiency.
  void EnergyParameters() const {
    Line("ЭНЕРГЕТИЧЕСКИЕ ПАРАМЕТРЫ ****** "_cp866);
    Value(ReportLine::OutputPower, "     Выходная мощность     "_cp866, v_.output_power);
    Value(ReportLine::ExcitationPower, "     Мощность возбуждения       "_cp866, r_.PEX);
    Value(ReportLine::PowerGain, "     Коэффициент усиления       "_cp866, r_.KP);
    Value(ReportLine::ConsumedPower, "     Потребляемая мощность      "_cp866, r_.P0);
    Value(ReportLine::LossPower, "     Мощность потерь            "_cp866, r_.PD);
    Line("     Коэффициент полезного"_cp866);
    Value(ReportLine::Efficiency, "     действия                   "_cp866, r_.eta);
  }

  /// The transistor's reserves: each permissible value over the value of the mode.
  void Reserves() const {
    EmptyLine();
    Line("РЕЗЕРВЫ ТРАНЗИСТОРА *********** "_cp866);
    Value(ReportLine::CollectorVoltageReserve, "    По напряжению на коллекторе "_cp866,
          v_.collector_voltage_reserve);
    Value(ReportLine::CollectorCurrentReserve, "    По току ноллектора          "_cp866,
          v_.collector_current_reserve);
    Value(ReportLine::BaseVoltageReserve, "    По напряжению на базе       "_cp866,
          v_.base_voltage_reserve);
    Value(ReportLine::BaseCurrentReserve, "     По току базы                "_cp866,
          v_.base_current_reserve);
    Value(ReportLine::DissipationReserve, "    По рассеиваемой мощности    "_cp866,
          v_.dissipation_reserve);
  }

  /// The collector circuit block.
  void CollectorCircuit() const {
    EmptyLine();
    EmptyLine();
    Line("ЦЕПЬ КОЛЛЕКТОРА ***************"_cp866);
    Value(ReportLine::SupplyVoltage, "     Напряжение питания         "_cp866, in_.transistor.E);
    Value(ReportLine::CollectorVoltageAmplitude, "     Амплитуда напряжения       "_cp866, r_.UK);
    Value(ReportLine::RegimeStress, "     Напряженность режима       "_cp866, v_.regime_stress);
    Value(ReportLine::CollectorCurrentAmplitude, "     Амплитуда  тока            "_cp866, r_.IK);
    Value(ReportLine::CollectorDirectCurrent, "     Постоянная сост. тока      "_cp866, r_.IK0);
    Value(ReportLine::LoadResistance, "     Активная сост. нагрузки    "_cp866, r_.RL);
  }

  /// The base circuit block.
  void BaseCircuit() const {
    EmptyLine();
    Line("ЦЕПЬ БАЗЫ *********************"_cp866);
    Value(ReportLine::BiasVoltage, "     Напряжение смещения        "_cp866, r_.EB);
    Value(ReportLine::ExcitationCurrent, "     Амплитуда тока возбужд.    "_cp866, r_.IB);
    Value(ReportLine::CutOffAngle, "     Угол отсечки               "_cp866, in_.T);
    Value(ReportLine::InputResistance, "     Активная составл. Zвх      "_cp866, r_.RIN);
    Value(ReportLine::InputReactance, "     Реактивная составл.Zвх     "_cp866, r_.XIN);
  }

 private:
  /// The value line `line`, or the error display when its value faulted.
  void Value(ReportLine line, std::string_view label, float value) const {
    if (fault_ && fault_->place == FaultPlace::Report && fault_->line == line) {
      FaultDisplay(*fault_);
    }
    ValueLine(label, value);
  }

  const StageInputs& in_;
  const StageResults& r_;
  const ReportValues& v_;
  const std::optional<Fault>& fault_;
};

}  // namespace

void ResultsReport(const StageInputs& inputs, const StageOutcome& outcome) {
  const ReportPrinter report(inputs, outcome);
  report.EnergyParameters();
  report.Reserves();
  EmptyLine();
  EmptyLine();
  Line("ПРОДОЛЖАТЬ (1)"_cp866);
  Pause();
  report.CollectorCircuit();
  report.BaseCircuit();
  EmptyLine();
  Line("******** РАСЧЕТ ОКОНЧЕН ********"_cp866);
  EmptyLine();
}

void FaultDisplay(const Fault& fault) { RunTimeError(fault.number, fault.step.view()); }

}  // namespace hfstage
