#include "mwstage/report.h"

#include <string_view>

#include "console/console.h"
#include "console/formula.h"
#include "mwstage/run_state.h"
#include "mwstage/stage_steps.h"

using namespace kit;

namespace {

void EnergyBalanceSection() {
  const StageResults& r = State().stage;
  Line("ЭНЕРГЕТИЧЕСКИЕ ПАРАМЕТРЫ ****** "_cp866);
  PrintText("     Выходная мощность     "_cp866, Ending::Stay);
  AtStep("RP02");
  PrintNumber(Shown(r.PEX * r.KP), Ending::EndLine);
  ValueLine("     Мощность возбуждения       "_cp866, r.PEX);
  ValueLine("     Коэффициент усиления       "_cp866, r.KP);
  ValueLine("     Потребляемая мощность      "_cp866, r.P0);
  ValueLine("     Мощность потерь            "_cp866, r.PD);
  Line("     Коэффициент полезного"_cp866);
  ValueLine("     действия                   "_cp866, r.eta);
  Line("");
}

void ReservesSection() {
  const TransistorParameters& t = State().transistor;
  const StageResults& r = State().stage;
  Line("РЕЗЕРВЫ ТРАНЗИСТОРА *********** "_cp866);
  PrintText("    По напряжению на коллекторе "_cp866, Ending::Stay);
  AtStep("RP10");
  PrintNumber(Shown(t.U1 / (r.xi * t.U0 + t.U0)), Ending::EndLine);
  PrintText("    По напряжению на базе       "_cp866, Ending::Stay);
  AtStep("RP11");
  PrintNumber(Shown(t.U2 / Abs(r.UB)), Ending::EndLine);
  PrintText("    По рассеиваемой мощности    "_cp866, Ending::Stay);
  AtStep("RP12");
  PrintNumber(Shown(t.P2 / r.PD), Ending::EndLine);
  Line("    Допустимая температура      "_cp866);
  PrintText("    корпуса транзистора (град)  "_cp866, Ending::Stay);
  AtStep("RP13");
  PrintNumber(Shown(t.T - (t.T - 40) * r.PD / t.P2), Ending::EndLine);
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

void CollectorSection() {
  const TransistorParameters& t = State().transistor;
  const StageResults& r = State().stage;
  Line("ЦЕПЬ КОЛЛЕКТОРА ***************"_cp866);
  ValueLine("     Напряжение питания         "_cp866, t.U0);
  ValueLine("     Амплитуда напряжения       "_cp866, r.UK);
  PrintText("     Напряженность режима       "_cp866, Ending::Stay);
  AtStep("RP21");
  PrintNumber(Shown(r.UK / t.U0), Ending::EndLine);
  ValueLine("     Амплитуда  тока            "_cp866, r.IK);
  ValueLine("     Постоянная сост. тока      "_cp866, r.IK0);
  ValueLine("     Активная сост. нагрузки    "_cp866, r.RN);
  ValueLine("     Реактивная сост.нагрузки   "_cp866, r.XN);
  Line("");
}

void BaseSection() {
  const StageResults& r = State().stage;
  Line("ЦЕПЬ БАЗЫ *********************"_cp866);
  ValueLine("     Напряжение смещения        "_cp866, State().transistor.U4);
  ValueLine("     Амплитуда тока возбужд.    "_cp866, r.IB);
  ValueLine("     Угол отсечки               "_cp866, r.theta);
  ValueLine("     Активная составл. Zвх      "_cp866, r.RIN);
  ValueLine("     Реактивная составл.Zвх     "_cp866, r.XIN);
  Line("");
}

}  // namespace

void ResultsReport() {
  EnergyBalanceSection();
  ReservesSection();
  Pause();
  CollectorSection();
  BaseSection();
  Line("******** РАСЧЕТ ОКОНЧЕН ********"_cp866);
  Line("");
}
