#pragma once
// Reading species files. A species file is a fixed sequence of "Key value"
// conversions followed by 12 height-curve lines; it is scanned with the C
// library's formatted input, so a key that does not match costs the
// characters it did match (see SpeciesFile.cpp).

#include <memory>
#include <string>

namespace qb {

class CFenlowDoc;
class Species;

// The species files the document loads at construction, in this order,
// from the working directory.
inline constexpr const char* kSpeciesFileNames[] = {"psme.ini", "tshe.ini", "thpl.ini", "alru.ini"};

// Reads one species file. On failure reports the reason (a "Warning" for a
// file that cannot be opened, a "File Error" for a bad name or height-curve
// table) and returns null. On success AnnualSurvival is set.
std::unique_ptr<Species> ReadSpeciesFile(const std::string& path);

// Reads one species file and appends it to doc.m_SpeciesList; false (and
// nothing appended) on failure.
bool LoadSpeciesFile(CFenlowDoc& doc, const std::string& path);

// Loads every species file of kSpeciesFileNames into doc.m_SpeciesList.
void LoadSpeciesFiles(CFenlowDoc& doc);

}  // namespace qb
