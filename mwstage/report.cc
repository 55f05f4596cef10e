/*
 * Prints a finished outcome on the console, computing nothing itself: the values and the fault, if
 * there is one, are already in the StageOutcome. PrintWarnings has to run before ResultsReport,
 * because it is the one that stops on a fault of the calculation; the report only looks for faults
 * of its own lines. Both call FaultHere at the points where a fault can belong, so the text before
 * that point is on the screen when the program ends.
 */
#include "mwstage/report.h"

#include <string_view>

#include "console/console.h"

namespace mwstage {

using kit::Ending;
using kit::InputNumber;
using kit::Line;
using kit::PrintNumber;
using kit::PrintText;
using kit::RunTimeError;
using kit::ValueLine;
using kit::operator""_cp866;

namespace {

/// Ends the program with the error display when the outcome's fault belongs here.
void FaultHere(const StageOutcome& o, FaultPlace place, ReportLine line = ReportLine{}) {
  // The line is compared only for report faults; for the other places the default argument is
  // ignored.
  if (!o.fault || o.fault->place != place) return;
  if (place == FaultPlace::Report && o.fault->line != line) return;
  RunTimeError(o.fault->number, o.fault->step.view());
}

/// A report line whose value is computed for the report: the label, then the value, unless
/// the fault of that value comes first.
void ComputedLine(const StageOutcome& o, std::string_view label, ReportLine line, float value) {
  PrintText(label, Ending::Stay);
  // Has to stand between label and number: earlier the label would be missing, later a value that
  // was never properly computed would be shown.
  FaultHere(o, FaultPlace::Report, line);
  PrintNumber(value, Ending::EndLine);
}

void EnergyBalanceSection(const StageOutcome& o) {
  const StageResults& r = o.results;
  Line("ЭНЕРГЕТИЧЕСКИЕ ПАРАМЕТРЫ ****** "_cp866);
  // Only the output power is computed for the report here; the lines below it print stored
  // results, which cannot fault at this stage.
  ComputedLine(o, "     Выходная мощность     "_cp866, ReportLine::OutputPower,
               o.report.output_power);
  ValueLine("     Мощность возбуждения       "_cp866, r.PEX);
  ValueLine("     Коэффициент усиления       "_cp866, r.KP);
  ValueLine("     Потребляемая мощность      "_cp866, r.P0);
  ValueLine("     Мощность потерь            "_cp866, r.PD);
  Line("     Коэффициент полезного"_cp866);
  ValueLine("     действия                   "_cp866, r.eta);
  Line("");
}

void ReservesSection(const StageOutcome& o) {
  const ReportValues& v = o.report;
  Line("РЕЗЕРВЫ ТРАНЗИСТОРА *********** "_cp866);
  ComputedLine(o, "    По напряжению на коллекторе "_cp866, ReportLine::CollectorReserve,
               v.collector_reserve);
  ComputedLine(o, "    По напряжению на базе       "_cp866, ReportLine::BaseReserve,
               v.base_reserve);
  ComputedLine(o, "    По рассеиваемой мощности    "_cp866, ReportLine::DissipationReserve,
               v.dissipation_reserve);
  Line("    Допустимая температура      "_cp866);
  ComputedLine(o, "    корпуса транзистора (град)  "_cp866, ReportLine::CaseTemperature,
               v.case_temperature);
  Line("");
  Line("");
}

/// "ПРОДОЛЖАТЬ (1)" and an entry whose number is thrown away.
void Pause() {
  Line("ПРОДОЛЖАТЬ (1)"_cp866);
  InputNumber();
  Line("");
  Line("");
}

void CollectorSection(const StageOutcome& o) {
  const StageResults& r = o.results;
  Line("ЦЕПЬ КОЛЛЕКТОРА ***************"_cp866);
  // Taken from the outcome, so a supply raised by the calculation is shown with its raised value.
  ValueLine("     Напряжение питания         "_cp866, o.transistor.U0);
  ValueLine("     Амплитуда напряжения       "_cp866, r.UK);
  ComputedLine(o, "     Напряженность режима       "_cp866, ReportLine::RegimeStress,
               o.report.regime_stress);
  ValueLine("     Амплитуда  тока            "_cp866, r.IK);
  ValueLine("     Постоянная сост. тока      "_cp866, r.IK0);
  ValueLine("     Активная сост. нагрузки    "_cp866, r.RN);
  ValueLine("     Реактивная сост.нагрузки   "_cp866, r.XN);
  Line("");
}

void BaseSection(const StageOutcome& o) {
  const StageResults& r = o.results;
  Line("ЦЕПЬ БАЗЫ *********************"_cp866);
  ValueLine("     Напряжение смещения        "_cp866, o.transistor.U4);
  ValueLine("     Амплитуда тока возбужд.    "_cp866, r.IB);
  ValueLine("     Угол отсечки               "_cp866, r.theta);
  ValueLine("     Активная составл. Zвх      "_cp866, r.RIN);
  ValueLine("     Реактивная составл.Zвх     "_cp866, r.XIN);
  Line("");
}

}  // namespace

void PrintWarnings(const StageOutcome& o) {
  for (const Warning warning : o.warnings()) {
    if (warning != Warning::SelfExcitation) {
      Line(WarningText(warning));
      continue;
    }
    // The self-excitation text is a label for RST, so the line stays open for the number, and the
    // fault of this label is tested before RST is printed.
    PrintText(WarningText(warning), Ending::Stay);
    FaultHere(o, FaultPlace::SelfExcitationLabel);
    PrintNumber(o.RST, Ending::Stay);
  }
  // Tested after the loop, so the warnings collected before the calculation failed are still
  // shown.
  FaultHere(o, FaultPlace::Calculation);
}

void ResultsReport(const StageOutcome& o) {
  EnergyBalanceSection(o);
  ReservesSection(o);
  // The regime stress is printed after this pause, so its fault appears only once the entry has
  // been made.
  Pause();
  CollectorSection(o);
  BaseSection(o);
  Line("******** РАСЧЕТ ОКОНЧЕН ********"_cp866);
  Line("");
}

}  // namespace mwstage
