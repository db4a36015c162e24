#pragma once
// The parameters of one tree species: what the forest model needs to grow,
// regenerate and kill its trees, and what the wood model needs to break and
// decay its logs. Read from the species's file (forest/SpeciesFile.h).

#include <array>
#include <string>
#include <vector>

namespace qb {

// Rows of the height-curve table: 2 elevation classes x 2 geographic regions
// x 3 site columns; row = 6 x elevation class + 3 x region + site column.
inline constexpr int kHeightBetaRows = 12;
// The species number of the one deciduous species; every other is a conifer.
inline constexpr int kDeciduousSpeciesNumber = 4;

class Species {
public:
    Species() = default;
    virtual ~Species() = default;

    // Sets AnnualSurvival = 1 - 4 / AgeMax (an AgeMax of 0 gives minus
    // infinity, so every tree of the species dies in its first mortality step).
    void UpdateSurvival();
    // Fills DegreeDayFactors with `count` yearly factors from the growth
    // index series tgiByYear (degree days of each year; years the series does
    // not reach get 0).
    void BuildDegreeDayFactors(int count, const std::vector<float>& tgiByYear);
    // The same from the current document's growth index series.
    void BuildDegreeDayFactors(int count);
    // Degree-day factor for a growth index of `degreeDays`: 1 at the midpoint
    // of DDMin..DDMax, 0 at either end and beyond.
    float DegreeDayFactor(float degreeDays) const;
    // SpeciesNumber 4 marks the deciduous species.
    bool IsDeciduous() const { return SpeciesNumber == kDeciduousSpeciesNumber; }

    std::vector<float> DegreeDayFactors;  // growth multiplier 0..1 of each year 0..N
    std::string Acronym;                  // species code naming it in tree, log and forest files
    std::string ScientificName;           // one word; shown in the species dialog
    std::string CommonName;               // one word; shown in the species dialog
    float DecompRate = 0.0f;              // 1/yr: aquatic decay rate of logs
    float TerDecompRate = 0.0f;           // 1/yr: terrestrial decay rate of logs
    float LogBreakA = 0.0f;               // %/yr: rise of the yearly break chance with age
    float LogBreakB = 0.0f;               // cm/yr: top diameter per year of break-free age
    // Height curve H = 1.37 + b0 (1 - e^(b1 D))^b2 (H m, D cm), per row: b0 m, b1 1/cm, b2 -.
    std::array<std::array<float, 3>, kHeightBetaRows> HeightBetas{};
    float FoliageBiomassC = 0.0f;         // m2/kg: leaf area per kg of foliage (divisor)
    float FoliageType = 0.0f;             // -: multiplier of the foliage biomass
    float DBHMax = 0.0f;                  // cm: maximum diameter at breast height
    int AgeMax = 0;                       // yr: maximum age
    float G = 1099.0f;                    // cm3/m2/yr: growth rate constant of diameter growth
    int DDMin = 441;                      // degree days: least for growth
    int DDMax = 2461;                     // degree days: most for growth
    int ShadeToleranceIndex = 0;          // 1 intolerant .. 5 tolerant
    int SaplingMax = 0;                   // saplings per plot per regeneration pass, at most
    int SapLagTime = 10;                  // yr: from establishment to the first growth step
    int WMIN = 0;                         // moisture stress (0..10) at and above which growth stops
    int Water_a = 0;                      // moisture stress at and below which the response is 0
    int Water_b = 0;                      // moisture stress of the optimum (response 1)
    float Shade_a = 0.0f;                 // -: asymptote of the light response
    float Shade_b = 0.0f;                 // -: rate of the light response
    float Shade_c = 0.0f;                 // fraction of full light: compensation point
    int SuccessionalStatus = 1;           // kept with the species; no step reads it
    float WoodBio_a = 0.0f;               // ln kg: intercept of ln(wood biomass) on ln(DBH cm)
    float WoodBio_b = 0.0f;               // -: slope of ln(wood biomass) on ln(DBH cm)
    int SpeciesNumber = 1;                // 4 marks the deciduous species; matched by planting
    int ElevationMin = 0;                 // m: lowest reach elevation where it regenerates
    int ElevationMax = 0;                 // m: highest reach elevation where it regenerates
    std::array<int, 2> GeoRegionArray{};  // two region values kept with the species; unused
    float AnnualSurvival = 0.0f;          // probability of surviving one year: 1 - 4/AgeMax
    float LSR = 0.0f;                     // m2/cm2: leaf area per unit of LA_1 (leaf/sapwood ratio)
    float LA_1 = 0.0f;                    // cm2: asymptote of the sapwood-area curve
    float LA_2 = 0.0f;                    // 1/cm: rate of the sapwood-area curve per cm of DBH
};

}  // namespace qb
