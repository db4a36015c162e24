// Fuzzes the basin description file reader (and, through the files a basin
// names, the tree kill and reach log readers: the input may name itself).
#include "FuzzSupport.h"

#include "core/FenlowDoc.h"
#include "io/BasinFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qb::fuzz::EnterScratchDirectory();
    qb::CFenlowDoc doc;
    qb::OpenBasinFile(doc, qb::fuzz::WriteInput("input.bsn", data, size));
    return 0;
}
