// Fuzzes the tree kill file reader.
#include "FuzzSupport.h"

#include "core/FenlowDoc.h"
#include "forest/Tree.h"
#include "io/TreeKillFile.h"
#include "stream/Reach.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qb::fuzz::EnterScratchDirectory();
    static qb::CFenlowDoc doc;
    qb::Reach reach;
    reach.m_Length = 100.0f;
    reach.m_Width = 4.0f;
    qb::ReadTreeKillFile(doc, qb::fuzz::WriteInput("input.tkf", data, size), reach);
    // The document is static and outlives this call, so the trees are dropped here; otherwise they
    // would pile up from one input to the next.
    doc.m_InitialTrees.clear();
    return 0;
}
