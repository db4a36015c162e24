#pragma once
// Text from input files shown on a terminal: a reach name or a line quoted
// in a message may hold control characters (ESC, BEL, ...) that a terminal
// would act on. Such bytes are shown escaped, as \x1b; line breaks and tabs
// stay as they are.

#include <string>

namespace qb {

std::string EscapeControls(const std::string& text);

}  // namespace qb
