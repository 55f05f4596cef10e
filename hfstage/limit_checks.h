// The messages of the six limit checks of the stage calculation.
#ifndef HFSTAGE_LIMIT_CHECKS_H_
#define HFSTAGE_LIMIT_CHECKS_H_

/// Prints the message lines of limit check `check` (1 to 6), which failed.
void LimitCheckMessage(int check);

#endif  // HFSTAGE_LIMIT_CHECKS_H_
