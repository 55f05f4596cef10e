/*
 * Holds the transistor data as a constant table of plain floats and turns a row of it into the
 * stored singles that the calculations read. A row is picked by its catalogue number, counted from
 * 1, and LoadRecord writes its numbers over a parameter set the caller owns. ParametersOf does the
 * same on a new set, while the catalogue search reuses one set for its whole walk. The rows are
 * filled by position and all their numbers are floats, so a value left out or swapped still
 * compiles and shifts the fields after it.
 */
#include "mwstage/catalogue.h"

#include <cstddef>

#include "console/cp866.h"

namespace mwstage {

using kit::operator""_cp866;

// clang-format off
// Each record on two lines: name, F1, R1, R2, R3, C1, C2, C3, L1, L2, L3;
// then H, T, U1, U2, P2, S1, F2, K1, P3, U0, scheme (1 common base, 2 common emitter).
const std::array<TransistorRecord, kCatalogueSize> kCatalogue = {{
    {"1 -2Т904А"_cp866, .5E9f, 2, 3, .1f, 6E-12f, 2E-12f, 65E-12f, 2E-9f, 3E-9f, 3E-9f,
     30, 120, 60, 4, 5, .06f, .4E9f, 3.2f, 3, 28, 2},
    {"2 -2Т907А"_cp866, .6E9f, 1, 1.5f, .4f, 15E-12f, 5E-12f, 11E-12f, .8E-9f, 3E-9f, 3E-9f,
     50, 120, 60, 4, 13.5f, .19f, .4E9f, 3, 8, 28, 2},
    {"3 -2Т909А"_cp866, .85E9f, .5f, .5f, .05f, 30E-12f, 10E-12f, 250E-12f, .3E-9f, 2.5E-9f, 2E-9f,
     30, 160, 60, 3.5f, 17, .25f, .5E9f, 2, 17, 28, 2},
    {"4 -2Т909Б"_cp866, .85E9f, .5f, .5f, .05f, 40E-12f, 15E-12f, 600E-12f, .35E-9f, 2E-9f, 2E-9f,
     30, 160, 60, 3.5f, 40, 1, .5E9f, 2, 35, 28, 2},
    {"5 -2Т913Б"_cp866, 1.2E9f, 1, .5f, .1f, 10E-12f, 3E-12f, 50E-12f, .25E-9f, 2.5E-9f, 2E-9f,
     50, 150, 55, 3.5f, 5, .3f, 1E9f, 3, 6, 28, 2},
    {"6 -2Т918Б"_cp866, 1.2E9f, 1.3f, .7f, .3f, 4E-12f, 1.2E-12f, 10E-12f, .8E-9f, .15E-9f, .5E-9f,
     45, 150, 30, 2.5f, .5f, .13f, 3E9f, 2, .5f, 20, 1},
    {"7 -2Т919А"_cp866, 1.5E9f, 4, .7f, .3f, 8E-12f, 2.5E-12f, 50E-12f, .7E-9f, .14E-9f, 2E-9f,
     50, 150, 45, 3.5f, 4.4f, 2, 2E9f, 4, 4.4f, 28, 1},
    {"8 -2Т919В"_cp866, 2E9f, 20, 10, .2f, 4E-12f, 1.2E-12f, 12E-12f, .7E-9f, .35E-9f, 1.9E-9f,
     20, 150, 45, 3.5f, 2.7f, .03f, 2E9f, 4, 1, 28, 1},
    {"9 -2Т930А"_cp866, 1E9f, 1, 1, .1f, 65E-12f, 20E-12f, 850E-12f, .35E-9f, 1.6E-9f, 1.6E-9f,
     60, 160, 50, 4, 75, 1, .4E9f, 8, 40, 28, 2},
    {"10-2Т934А"_cp866, 1E9f, 3, 6, .1f, 7E-12f, 2E-12f, 40E-12f, 1.3E-9f, 3.1E-9f, 2.5E-9f,
     80, 160, 60, 4, 7, .17f, .4E9f, 10, 3, 28, 2},
    {"11-2Т934Б"_cp866, 1E9f, 3, 3, .1f, 12E-12f, 4E-12f, 110E-12f, 1.2E-9f, 3.1E-9f, 2.5E-9f,
     80, 160, 60, 4, 14, .3f, .4E9f, 5.5f, 12, 28, 2},
    {"12-2Т934В"_cp866, 1E9f, 1.5f, 1.5f, .1f, 25E-12f, 8E-12f, 160E-12f, 1E-9f, 2.8E-9f, 2.5E-9f,
     80, 160, 60, 4, 27, .7f, .4E9f, 4.5f, 25, 28, 2},
    {"13-2Т925А"_cp866, 1.5E9f, 3, 3, .1f, 10E-12f, 3E-12f, 80E-12f, 1.2E-9f, 2.6E-9f, 2.4E-9f,
     40, 150, 36, 4, 5, .3f, .4E9f, 8, 2, 12.6f, 2},
    {"14-2Т942А"_cp866, 3E9f, .25f, 2.4f, .5f, 17E-12f, 5E-12f, 110E-12f, .8E-9f, .14E-9f, 1.5E-9f,
     40, 200, 45, 3.5f, 20, .35f, 2E9f, 2.5f, 8, 28, 1},
    {"15-2Т937А"_cp866, 6.5E9f, 3, 10, .2f, 4E-12f, 1.5E-12f, 15E-12f, .5E-9f, .1E-9f, .7E-9f,
     30, 150, 25, 2.5f, 3, .1f, 4E9f, 2, 2, 12.6f, 1},
    {"16-2Т606А"_cp866, .4E9f, 6, 6, .1f, 10E-12f, 3E-12f, 27E-12f, 4E-9f, 4E-9f, 4E-9f,
     30, 150, 65, 4, 2.5f, .05f, 1.5E8f, 2.5f, .8f, 28, 2},
    {"17-2Т607А"_cp866, 1.1E9f, 5, 5, .1f, 4E-12f, 1.5E-12f, 30E-12f, 3E-9f, 3E-9f, 3E-9f,
     30, 150, 30, 4, 1.5f, .04f, 1E9f, 4, 1, 20, 2},
    {"18-2Т637А"_cp866, 2E9f, 2, 12, .5f, 3E-12f, 1E-12f, 14E-12f, .3E-9f, .1E-9f, .5E-9f,
     80, 150, 30, 2.5f, 2, .07f, 3E9f, 3.5f, .7f, 20, 1},
}};
// clang-format on

const TransistorRecord& CatalogueRecord(int k) {
  // Numbers count from 1 and the array from 0, so record 15 is at index 14. The index is not
  // checked: k = 0 would wrap to the largest size_t, far outside the table.
  return kCatalogue[static_cast<std::size_t>(k - 1)];
}

// The fields are copied as they are, not stored through a formula's checked store: loading a
// record never reports a fault, whatever the caller's arithmetic left pending.
void LoadRecord(const TransistorRecord& r, TransistorParameters& p) {
  using S = kit::Single;
  // Each field is paired by name, so the order here is free, but a field left out would keep the
  // value of the record loaded before it when a set is reused.
  p.F1 = S(r.F1), p.R1 = S(r.R1), p.R2 = S(r.R2), p.R3 = S(r.R3);
  p.C1 = S(r.C1), p.C2 = S(r.C2), p.C3 = S(r.C3);
  p.L1 = S(r.L1), p.L2 = S(r.L2), p.L3 = S(r.L3);
  p.H = S(r.H), p.T = S(r.T), p.U1 = S(r.U1), p.U2 = S(r.U2), p.P2 = S(r.P2), p.S1 = S(r.S1);
  p.F2 = S(r.F2), p.K1 = S(r.K1), p.P3 = S(r.P3);
  // U0 is written back to the catalogue value even if the set held a raised one. The scheme
  // travels as a number, 1 or 2, and SchemeOf reads it from the set.
  p.U0 = S(r.U0), p.scheme = S(r.scheme);
}

TransistorParameters ParametersOf(const TransistorRecord& record, float U4) {
  TransistorParameters parameters;
  // LoadRecord leaves U4 alone, so the bias set here survives the load; U3 keeps the value a new
  // set starts with.
  parameters.U4 = kit::Single(U4);
  LoadRecord(record, parameters);
  return parameters;
}

}  // namespace mwstage
