// The built-in catalogue of 18 microwave power transistors, as data, and the loading of a
// record into a parameter set.
#ifndef MWSTAGE_CATALOGUE_H_
#define MWSTAGE_CATALOGUE_H_

#include <array>
#include <string_view>

#include "mwstage/transistor.h"

namespace mwstage {

/// One catalogue entry: 22 fields, in the order of the parameter set.
struct TransistorRecord {
  std::string_view name;  ///< catalogue number, hyphen and type, nine characters of CP866
  float F1, R1, R2, R3, C1, C2, C3, L1, L2, L3;  ///< electrical values (see TransistorParameters)
  float H, T, U1, U2, P2, S1;                    ///< limits
  float F2, K1, P3;                              ///< typical mode
  float U0, scheme;                              ///< supply voltage and connection (1 or 2)
};

/// Number of records in the catalogue.
inline constexpr int kCatalogueSize = 18;

/// The catalogue, in catalogue order (record k at index k - 1).
extern const std::array<TransistorRecord, kCatalogueSize> kCatalogue;

/// Record k of the catalogue; k must be 1 to kCatalogueSize.
const TransistorRecord& CatalogueRecord(int k);

/// Copies the 21 numbers of `record` into `parameters`; U4 and U3 stay as they are.
void LoadRecord(const TransistorRecord& record, TransistorParameters& parameters);

/// The parameter set of `record` with the base bias U4 (and U3 = 0, as in a fresh run).
TransistorParameters ParametersOf(const TransistorRecord& record, float U4 = 0.0f);

}  // namespace mwstage

#endif  // MWSTAGE_CATALOGUE_H_
