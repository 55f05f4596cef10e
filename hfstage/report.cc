#include "hfstage/report.h"

#include "console/cp866.h"
#include "console/formula.h"
#include "hfstage/lines.h"
#include "hfstage/run_state.h"

using namespace kit;

namespace {

// A value computed while printing has the fault place RP and the number of its value line in
// the report, counted from 1 (the output power) to 22 (the input reactance).

/// The energy parameters: output power, excitation, gain, consumption, losses, efficiency.
void EnergyParameters() {
  const RunState& s = State();
  Line("ЭНЕРГЕТИЧЕСКИЕ ПАРАМЕТРЫ ****** "_cp866);
  AtStep("RP01");
  ValueLine("     Выходная мощность     "_cp866, Shown(s.KP * s.PEX));
  ValueLine("     Мощность возбуждения       "_cp866, s.PEX);
  ValueLine("     Коэффициент усиления       "_cp866, s.KP);
  ValueLine("     Потребляемая мощность      "_cp866, s.P0);
  ValueLine("     Мощность потерь            "_cp866, s.PD);
  Line("     Коэффициент полезного"_cp866);
  ValueLine("     действия                   "_cp866, s.eta);
}

/// The transistor's reserves: each permissible value over the value of the mode.
void Reserves() {
  const RunState& s = State();
  EmptyLine();
  Line("РЕЗЕРВЫ ТРАНЗИСТОРА *********** "_cp866);
  AtStep("RP07");
  ValueLine("    По напряжению на коллекторе "_cp866, Shown(s.U0 / (s.UK + s.E)));
  AtStep("RP08");
  ValueLine("    По току ноллектора          "_cp866, Shown(s.I6 / s.IK0));
  AtStep("RP09");
  ValueLine("    По напряжению на базе       "_cp866, Shown(s.U3 / s.UB));
  AtStep("RP10");
  ValueLine("     По току базы                "_cp866, Shown(s.I9 / s.IB0));
  AtStep("RP11");
  ValueLine("    По рассеиваемой мощности    "_cp866, Shown(s.P3 / s.PD));
}

/// The collector circuit block.
void CollectorCircuit() {
  const RunState& s = State();
  EmptyLine();
  EmptyLine();
  Line("ЦЕПЬ КОЛЛЕКТОРА ***************"_cp866);
  ValueLine("     Напряжение питания         "_cp866, s.E);
  ValueLine("     Амплитуда напряжения       "_cp866, s.UK);
  AtStep("RP14");
  ValueLine("     Напряженность режима       "_cp866, Shown(s.UK / s.E));
  ValueLine("     Амплитуда  тока            "_cp866, s.IK);
  ValueLine("     Постоянная сост. тока      "_cp866, s.IK0);
  ValueLine("     Активная сост. нагрузки    "_cp866, s.RL);
}

/// The base circuit block.
void BaseCircuit() {
  const RunState& s = State();
  EmptyLine();
  Line("ЦЕПЬ БАЗЫ *********************"_cp866);
  ValueLine("     Напряжение смещения        "_cp866, s.EB);
  ValueLine("     Амплитуда тока возбужд.    "_cp866, s.IB);
  ValueLine("     Угол отсечки               "_cp866, s.T);
  ValueLine("     Активная составл. Zвх      "_cp866, s.RIN);
  ValueLine("     Реактивная составл.Zвх     "_cp866, s.XIN);
}

}  // namespace

void ResultsReport() {
  EnergyParameters();
  Reserves();
  EmptyLine();
  EmptyLine();
  Line("ПРОДОЛЖАТЬ (1)"_cp866);
  Pause();
  CollectorCircuit();
  BaseCircuit();
  EmptyLine();
  Line("******** РАСЧЕТ ОКОНЧЕН ********"_cp866);
  EmptyLine();
}
