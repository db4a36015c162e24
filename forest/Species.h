#pragma once
// Species parameters of one tree species (read from its species file).

#include <string>

namespace qb {

class Species {
public:
    std::string Acronym;   // "psme", "tshe", ...
    int SpeciesNumber = 0;
};

}  // namespace qb
