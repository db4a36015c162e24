#include "io/OpenBasin.h"

#include "core/FenlowDoc.h"
#include "io/BasinFile.h"

#include <fstream>

namespace qb {

bool OpenBasinReplacing(CFenlowDoc& doc, const std::string& path) {
    // The reader reports a file it cannot open and reads nothing from it.
    if (!std::ifstream(path, std::ios::binary).is_open()) return OpenBasinFile(doc, path);
    doc.ClearBasin();
    return OpenBasinFile(doc, path);
}

}  // namespace qb
