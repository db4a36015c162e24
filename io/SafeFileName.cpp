#include "io/SafeFileName.h"

namespace qb {

namespace {

bool Unsafe(unsigned char c) { return c < 0x20 || c == 0x7f || c == '/' || c == '\\' || c == ':'; }

}  // namespace

std::string SafeFileName(const std::string& name) {
    std::string safe = name;
    for (std::size_t i = 0; i < safe.size(); ++i) {
        const auto c = static_cast<unsigned char>(safe[i]);
        if (Unsafe(c)) {
            safe[i] = '_';
        } else if (c == '.' && ((i + 1 < name.size() && name[i + 1] == '.') || (i > 0 && name[i - 1] == '.'))) {
            safe[i] = '_';
        }
    }
    if (safe.empty() || safe == ".") return std::string(1, '_');
    return safe;
}

}  // namespace qb
