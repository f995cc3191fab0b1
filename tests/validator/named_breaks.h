#pragma once
// Holds the validator's findings against the breaks the program named as the fixed layer's own.
#include "validator.h"

namespace validator {

// The finding lies inside a break the fixed layer names (fixedConflicts): the same rule, the same
// member (or record, or pattern row) and a day the break spans.
bool insideNamedBreak(const Violation& v);

}  // namespace validator
