// The review of F, P1 and the parameter set on a cleared screen.
#ifndef MWSTAGE_REVIEW_H_
#define MWSTAGE_REVIEW_H_

namespace mwstage {

/// Clears the screen and shows F, P1, the name and the parameters in four zones a line.
void ParameterReview();

}  // namespace mwstage

#endif  // MWSTAGE_REVIEW_H_
