// Fuzzes the reach log file reader and the fit of what it reads.
#include "FuzzSupport.h"

#include "core/FenlowDoc.h"
#include "io/ReachLogFile.h"
#include "stream/Log.h"
#include "stream/Reach.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qb::fuzz::EnterScratchDirectory();
    static qb::CFenlowDoc doc;
    qb::Reach reach;
    reach.m_Length = 100.0f;
    reach.m_Width = 4.0f;
    qb::ReadReachLogFile(doc, qb::fuzz::WriteInput("input.RLF", data, size), &reach);
    for (const auto& log : doc.m_InitialLogs) log->PrepareInitialLog();
    doc.m_InitialLogs.clear();
    return 0;
}
