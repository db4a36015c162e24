#include "cli/ConsoleSinks.h"

#include <cstdio>

namespace qb::cli {

void EchoRunLog::AddLine(const std::string& text) {
    MemoryRunLog::AddLine(text);
    std::fprintf(stdout, "%s\n", text.c_str());
    std::fflush(stdout);
}

}  // namespace qb::cli
