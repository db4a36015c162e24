#pragma once
// The basin checker's inventory: what a basin file gave the document.

#include "core/Messages.h"

#include <cstdio>
#include <vector>

namespace qb {
class CFenlowDoc;
}

namespace qb::cli {

void PrintInventory(std::FILE* out, const CFenlowDoc& doc, const std::vector<Message>& messages,
                    std::size_t runLogLines);

}  // namespace qb::cli
