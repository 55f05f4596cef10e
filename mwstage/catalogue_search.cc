// The catalogue search: every record screened by its typical mode for the working F and P1.
#include <cstddef>

#include "console/formula.h"
#include "mwstage/catalogue.h"
#include "mwstage/core.h"
#include "mwstage/stage_steps.h"

namespace mwstage {

using kit::AtStep;
using kit::Single;
using kit::Sqrt;
using kit::Square;

namespace {

/// The quantities the screening of one record stores.
struct Screening {
  Single FR;  ///< F / F1
  Single KP;  ///< K1·(F2/F)²
  Single QB;  ///< the base-lead feedback criterion
};

/// FR, KP and QB of the record `t`, with RL and γ1 of the last calculation for every record.
void Screen(const SearchInputs& in, const TransistorParameters& t, Screening& s) {
  const Single PI = in.carried.PI;
  const Single RL = in.carried.RL;
  const Single gamma1 = in.carried.gamma1;
  AtStep("SR02");
  s.FR = in.F / t.F1;
  AtStep("SR03");
  s.KP = t.K1 * Square(t.F2 / in.F);
  AtStep("SR04");
  s.QB = Sqrt(0.1f * PI * t.F1 * t.L2 * RL * gamma1 / (2 + 4 * PI * t.F1 * t.C1 * RL * gamma1));
}

/// The connection test: a common-emitter record by its gain estimate, a common-base one by
/// FR and QB. All limits pass when equal.
bool PassesConnectionTest(const TransistorParameters& t, const Screening& s) {
  if (SchemeOf(t) == Scheme::CommonEmitter) return !(s.KP < 4.0f);
  return !(s.FR > 1.0f || s.QB > 1.0f);
}

/// The power and frequency tests, the products and F2/5 compared as computed.
bool PassesModeTests(const SearchInputs& in, const TransistorParameters& t) {
  if (in.P1 > 1.2f * t.P3 || in.P1 < 0.3f * t.P3) return false;
  return !(in.F < t.F2 / 5 || in.F > t.F2);
}

}  // namespace

SearchOutcome CatalogueSearch(const SearchInputs& inputs) {
  SearchOutcome outcome;
  kit::ClearFaults();
  TransistorParameters t;
  Screening s;
  try {
    for (int k = 1; k <= kCatalogueSize; ++k) {
      const TransistorRecord& record = CatalogueRecord(k);
      LoadRecord(record, t);
      outcome.last_loaded = k;
      Screen(inputs, t, s);
      const bool connection = PassesConnectionTest(t, s);
      if (!(PassesModeTests(inputs, t) && connection)) continue;
      outcome.row_list[static_cast<std::size_t>(outcome.row_count)] =
          SearchRow{k, record.name, record.F2, record.P3, record.K1, SchemeOf(t)};
      ++outcome.row_count;
    }
  } catch (const kit::ArithmeticFault& fault) {
    outcome.fault = Fault{fault.number, CodeOfStep(fault.step), FaultPlace::Calculation,
                          ReportLine::OutputPower};
    kit::ClearFaults();
  }
  return outcome;
}

}  // namespace mwstage
