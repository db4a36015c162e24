#pragma once
// Finding a species in the document's species list.

#include <memory>
#include <string_view>
#include <vector>

namespace qb {

class Species;

using SpeciesList = std::vector<std::unique_ptr<Species>>;

// The first species whose Acronym equals `acronym` exactly (case-sensitive),
// or null.
Species* FindSpeciesByAcronym(const SpeciesList& list, std::string_view acronym);

// The species that planting takes for `number`: the last of the first four
// entries whose SpeciesNumber equals it, else entry 0 (null when the list is
// empty).
Species* FindSpeciesByNumber(const SpeciesList& list, int number);

}  // namespace qb
