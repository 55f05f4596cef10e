#include "hfstage/catalogue.h"

#include "console/cp866.h"

namespace hfstage {

using kit::operator""_cp866;

// Fields of each record, in this order:
//   TITLE
//   F1, R3, R2, C0, C1, C, L, L1, I6, B, I9,
//   U0, U3, E1, P3, S1, F2, K1, P4, E
// In the titles the K of records 2 to 6 and 8, the final A of records 4, 6 and 8 and the
// final B of record 3 are Latin letters; all other letters are Cyrillic.
// clang-format off
const std::array<CatalogueRecord, kCatalogueSize> kCatalogue = {{
    {"1 -КТ927А"_cp866,
     {2E8f, .5f, .01f, 120E-12f, 34E-12f, 285E-11f, 3E-9f, 3E-9f, 30.0f, 30.0f, .5f,
      70.0f, 4.0f, .7f, 100.0f, 2.5f, 3E7f, 13.4f, 75.0f, 28.0f}},
    {"2 -KТ920А"_cp866,
     {8E8f, 0.5f, .02f, 10E-12f, 15E-12f, 5E-11f, 1.2E-9f, 2.6E-9f, 1.0f, 50.0f, 0.5f,
      36.0f, 4.0f, .7f, 10.0f, .3f, 175E6f, 10.0f, 7.0f, 12.6f}},
    {"3 -KТ922B"_cp866,
     {3E8f, .5f, 0.02f, 55E-12f, 18E-12f, 5E-10f, .9E-9f, 2.4E-9f, 9.0f, 50.0f, 0.5f,
      65.0f, 4.0f, .7f, 40.0f, 1.0f, 2E8f, 8.0f, 40.0f, 28.0f}},
    {"4 -KТ606A"_cp866,
     {4E8f, 4.0f, .2f, 4E-12f, 1.5E-12f, 3E-11f, 3E-9f, 3E-9f, .8f, 20.0f, .6f,
      60.0f, 4.0f, .7f, 2.5f, .018f, 4E8f, 2.5f, .8f, 28.0f}},
    {"5 -KТ306Б"_cp866,
     {5E8f, 15.0f, 2.0f, 4.5E-12f, 1.5E-12f, 5E-12f, .9E-9f, .5E-9f, .6f, 60.0f, .6f,
      12.0f, 4.0f, .7f, .15f, .03f, 1.7E8f, 3.0f, .4f, 12.0f}},
    {"6 -KТ903A"_cp866,
     {1.2E8f, 2.0f, .02f, 180E-12f, 60E-12f, 12E-10f, 5E-9f, 5E-9f, 3.0f, 50.0f, 0.5f,
      65.0f, 4.0f, .7f, 60.0f, 1.0f, 3E7f, 10.0f, 50.0f, 28.0f}},
    {"7 -2Т950А"_cp866,
     {0.9E8f, .5f, .02f, 160E-12f, 50E-12f, 11E-10f, 2.1E-9f, 2.3E-9f, 7.0f, 50.0f, .5f,
      65.0f, 4.0f, .7f, 60.0f, 1.0f, 3E7f, 10.0f, 50.0f, 28.0f}},
    {"8 -KТ970A"_cp866,
     {1.2E9f, .5f, .2f, 150E-12f, 50E-12f, 8E-10f, .2E-9f, 1.4E-9f, 13.0f, 50.0f, .6f,
      50.0f, 4.0f, .7f, 170.0f, 3.0f, 4E8f, 4.0f, 100.0f, 28.0f}},
}};
// clang-format on

const CatalogueRecord& CatalogueEntry(int number) {
  return kCatalogue[static_cast<std::size_t>(number - 1)];
}

}  // namespace hfstage
