// The built-in catalogue of 18 microwave power transistors and the loading of a record.
#ifndef MWSTAGE_CATALOGUE_H_
#define MWSTAGE_CATALOGUE_H_

#include <array>
#include <string_view>

/// One catalogue entry: 22 fields, in the order of the parameter set.
struct TransistorRecord {
  std::string_view name;  ///< catalogue number, hyphen and type, nine characters of CP866
  float F1, R1, R2, R3, C1, C2, C3, L1, L2, L3;  ///< electrical values (see TransistorParameters)
  float H, T, U1, U2, P2, S1;                    ///< limits
  float F2, K1, P3;                              ///< typical mode
  float U0, scheme;                              ///< supply voltage and connection
};

/// Number of records in the catalogue.
inline constexpr int kCatalogueSize = 18;

/// The catalogue, in catalogue order (record k at index k - 1).
extern const std::array<TransistorRecord, kCatalogueSize> kCatalogue;

/// Copies the 22 fields of record k (1 to 18) into the parameter set; U4 and U3 stay.
void LoadRecord(int k);

#endif  // MWSTAGE_CATALOGUE_H_
