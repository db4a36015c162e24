#include "io/OpenBasin.h"

#include "core/FenlowDoc.h"
#include "io/BasinFile.h"

#include <fstream>

namespace qb {

BasinOpening OpenBasinReplacing(CFenlowDoc& doc, const std::string& path) {
    // The reader reports a file it cannot open and reads nothing from it.
    if (!std::ifstream(path, std::ios::binary).is_open()) return {OpenBasinFile(doc, path), false};
    doc.ClearBasin();
    return {OpenBasinFile(doc, path), true};
}

}  // namespace qb
