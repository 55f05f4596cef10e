// The stage calculation in common-base connection.
#ifndef MWSTAGE_COMMON_BASE_H_
#define MWSTAGE_COMMON_BASE_H_

/// Computes the common-base mode from F, P1 and the parameter set, printing its warnings.
void CommonBaseCalculation();

#endif  // MWSTAGE_COMMON_BASE_H_
