// The stage calculation in common-emitter connection.
#ifndef MWSTAGE_COMMON_EMITTER_H_
#define MWSTAGE_COMMON_EMITTER_H_

/// Computes the common-emitter mode from F, P1 and the parameter set, printing its warnings.
void CommonEmitterCalculation();

#endif  // MWSTAGE_COMMON_EMITTER_H_
