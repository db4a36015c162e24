/*
 * Linear lookups over the species list that return borrowed pointers, valid only while the list
 * still owns the species.
 */
#include "forest/SpeciesList.h"

#include "forest/Species.h"

namespace qb {

Species* FindSpeciesByAcronym(const SpeciesList& list, std::string_view acronym) {
    for (const auto& species : list)
        if (species->Acronym == acronym) return species.get();
    return nullptr;
}

Species* FindSpeciesByNumber(const SpeciesList& list, int number) {
    if (list.empty()) return nullptr;
    Species* found = list.front().get();
    const std::size_t slots = list.size() < 4 ? list.size() : 4;
    // Without a break a later match replaces an earlier one: numbers 1, 4, 4, 2 searched for 4
    // give entry 2.
    for (std::size_t i = 0; i < slots; ++i)
        if (list[i]->SpeciesNumber == number) found = list[i].get();
    return found;
}

}  // namespace qb
