// Fuzzes the species file reader.
#include "FuzzSupport.h"

#include "forest/Species.h"
#include "forest/SpeciesFile.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qb::fuzz::EnterScratchDirectory();
    auto species = qb::ReadSpeciesFile(qb::fuzz::WriteInput("input.ini", data, size));
    // Malformed input may yield no species, so only one that was read goes on to the degree-day
    // step, with eleven equal values.
    if (species) species->BuildDegreeDayFactors(10, std::vector<float>(11, 1500.0f));
    return 0;
}
