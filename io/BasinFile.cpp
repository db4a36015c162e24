#include "io/BasinFile.h"

#include "core/Messages.h"

#include <cstdio>

namespace qb {

bool OpenBasinFile(CFenlowDoc& /*doc*/, const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr) {
        ShowError("Error opening file: " + path, "File Error");
        return false;
    }
    std::fclose(file);
    return true;
}

}  // namespace qb
