#pragma once
// Loading the species files into the document.

#include <string>

namespace qb {

class CFenlowDoc;

// The species files the document loads at construction, in this order,
// from the working directory.
inline constexpr const char* kSpeciesFileNames[] = {"psme.ini", "tshe.ini", "thpl.ini", "alru.ini"};

// Loads every species file into doc.m_SpeciesList (not yet implemented:
// the species list stays empty).
void LoadSpeciesFiles(CFenlowDoc& doc);

}  // namespace qb
