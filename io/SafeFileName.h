#pragma once
// File names made from reach names. A reach name comes from the basin file
// and may hold anything; the files the program writes under results/ must
// stay there. The safe form replaces path separators, drive colons, control
// characters and runs of two or more dots by '_', so no name can climb out
// of the results folder; a name that is already safe is kept as it is.

#include <string>

namespace qb {

std::string SafeFileName(const std::string& name);

}  // namespace qb
