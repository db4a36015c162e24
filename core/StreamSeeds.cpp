#include "core/StreamSeeds.h"

#include "core/RandomVariate.h"

namespace qb {

StreamSeeds ModelSeeds() { return {kAutomaticSeedStep, 2, 21, 1, 4, 3, 2, 6, 4, 5}; }

std::uint64_t SplitMix64(std::uint64_t z) {
    z += 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

std::int32_t MixSeed(std::int32_t runSeed, int iteration, std::int32_t own) {
    const std::uint64_t run = SplitMix64(static_cast<std::uint64_t>(static_cast<std::uint32_t>(runSeed)));
    const std::uint64_t step = SplitMix64(run ^ static_cast<std::uint64_t>(static_cast<std::int64_t>(iteration) + 1));
    const std::uint64_t mixed = SplitMix64(step ^ static_cast<std::uint64_t>(static_cast<std::uint32_t>(own)));
    return static_cast<std::int32_t>(1 + mixed % static_cast<std::uint64_t>(kModulus - 1));
}

StreamSeeds IterationSeeds(std::int32_t runSeed, int iteration) {
    StreamSeeds seeds = ModelSeeds();
    for (std::int32_t& seed : seeds) seed = MixSeed(runSeed, iteration, seed);
    return seeds;
}

}  // namespace qb
