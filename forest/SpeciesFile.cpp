#include "forest/SpeciesFile.h"

#include "core/CLocaleScope.h"
#include "core/FenlowDoc.h"
#include "core/Messages.h"
#include "forest/Species.h"
#include "io/InputFileRecord.h"

#include <fmt/format.h>

#include <cstdio>
#include <cstring>

namespace qb {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// A word of a "%s" conversion: at most 255 characters and its terminator.
constexpr int kWordBuffer = 256;
// A height-curve line: at most 254 characters, the line end included.
constexpr int kBetaLineBuffer = 255;
// Species numbers 1..4 name the four species columns of the forest statistics.
constexpr int kLastSpeciesNumber = 4;

// Conversions 1 to 3: the three names, each checked.
bool ReadNames(std::FILE* f, Species& s, const std::string& path) {
    char word[kWordBuffer] = {};
    if (std::fscanf(f, "Acronym %255s\n", word) != 1) {
        ShowFileError("Error Reading Acronym", path);
        return false;
    }
    s.Acronym = word;
    if (std::fscanf(f, "ScientificName %255s\n", word) != 1) {
        ShowFileError("Error Reading ScientificName", path);
        return false;
    }
    s.ScientificName = word;
    if (std::fscanf(f, "CommonName %255s\n", word) != 1) {
        ShowFileError("Error Reading CommonName", path);
        return false;
    }
    s.CommonName = word;
    return true;
}

// Conversions 4 to 33, unchecked: a key that does not match leaves its field
// at the default, and the next conversion starts where that one stopped.
void ReadParameters(std::FILE* f, Species& s) {
    std::fscanf(f, "SpeciesNumber  %i\n", &s.SpeciesNumber);
    std::fscanf(f, "DecompRate %f\n", &s.DecompRate);
    std::fscanf(f, "TerDecompRate %f\n", &s.TerDecompRate);
    std::fscanf(f, "LogBreakA %f\n", &s.LogBreakA);
    std::fscanf(f, "LogBreakB %f\n", &s.LogBreakB);
    std::fscanf(f, "DBHMax %f\n", &s.DBHMax);
    std::fscanf(f, "AgeMax %i\n", &s.AgeMax);
    std::fscanf(f, "G %f\n", &s.G);
    std::fscanf(f, "DDMin %i\n", &s.DDMin);
    std::fscanf(f, "DDMax %i\n", &s.DDMax);
    std::fscanf(f, "ShadeToleranceIndex %i\n", &s.ShadeToleranceIndex);
    std::fscanf(f, "SaplingMax %i\n", &s.SaplingMax);
    std::fscanf(f, "SapLagTime %i\n", &s.SapLagTime);
    std::fscanf(f, "FoliageBiomassC %f\n", &s.FoliageBiomassC);
    std::fscanf(f, "FoliageType %f\n", &s.FoliageType);
    std::fscanf(f, "WMIN %i\n", &s.WMIN);
    std::fscanf(f, "Water_a %i\n", &s.Water_a);
    std::fscanf(f, "Water_b %i\n", &s.Water_b);
    std::fscanf(f, "Shade_a %f\n", &s.Shade_a);
    std::fscanf(f, "Shade_b %f\n", &s.Shade_b);
    std::fscanf(f, "Shade_c %f\n", &s.Shade_c);
    std::fscanf(f, "SuccessionalStatus %i\n", &s.SuccessionalStatus);
    std::fscanf(f, "WoodBio_a %f\n", &s.WoodBio_a);
    std::fscanf(f, "WoodBio_b %f\n", &s.WoodBio_b);
    std::fscanf(f, "GeoRegionArray<%i,%i>\n", &s.GeoRegionArray[0], &s.GeoRegionArray[1]);
    std::fscanf(f, "ElevationMin %i\n", &s.ElevationMin);
    std::fscanf(f, "ElevationMax %i\n", &s.ElevationMax);
    std::fscanf(f, "LSR%f\n", &s.LSR);
    std::fscanf(f, "LA_1 %f\n", &s.LA_1);
    std::fscanf(f, "LA_2 %f\n", &s.LA_2);
}

// The 12 height-curve lines, in row order. In each line the numbers follow
// the first "<" after the first ">"; the text before is free.
bool ReadHeightBetas(std::FILE* f, Species& s, const std::string& path) {
    for (auto& row : s.HeightBetas) {
        char line[kBetaLineBuffer] = {};
        if (std::fgets(line, kBetaLineBuffer, f) == nullptr) {
            ShowFileError("Premature End-of-file reading betas", path);
            return false;
        }
        const char* close = std::strchr(line, '>');
        const char* open = close != nullptr ? std::strchr(close, '<') : nullptr;
        if (open == nullptr ||
            std::sscanf(open + 1, "%f, %f, %f", &row[0], &row[1], &row[2]) != 3) {
            ShowFileError("Error reading reading betas", path);
            return false;
        }
    }
    return true;
}

}  // namespace

std::unique_ptr<Species> ReadSpeciesFile(const std::string& path) {
    File file(std::fopen(path.c_str(), "r"));
    if (!file) {
        ShowWarning("Unable to open species file " + path, "Warning");
        return nullptr;
    }
    RecordInputFile(path);
    auto species = std::make_unique<Species>();
    {
        CLocaleScope cLocale;
        if (!ReadNames(file.get(), *species, path)) return nullptr;
        ReadParameters(file.get(), *species);
        if (!ReadHeightBetas(file.get(), *species, path)) return nullptr;
    }
    if (species->SpeciesNumber < 1 || species->SpeciesNumber > kLastSpeciesNumber)
        ShowWarning(fmt::format("Species file {}: SpeciesNumber {} lies outside 1..{}; its trees are left out of "
                                "the species columns of the forest reports.",
                                path, species->SpeciesNumber, kLastSpeciesNumber),
                    "Warning");
    species->UpdateSurvival();
    return species;
}

bool LoadSpeciesFile(CFenlowDoc& doc, const std::string& path) {
    std::unique_ptr<Species> species = ReadSpeciesFile(path);
    if (!species) return false;
    doc.m_SpeciesList.push_back(std::move(species));
    return true;
}

void LoadSpeciesFiles(CFenlowDoc& doc) {
    for (const char* name : kSpeciesFileNames) LoadSpeciesFile(doc, name);
}

}  // namespace qb
