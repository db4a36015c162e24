#pragma once
// Decay of the logs: each year a log in play loses volume exponentially at a
// rate that mixes its species' aquatic and terrestrial rates by the share of
// its length lying outside the channel. It keeps its length and taper and
// becomes thinner; the size rule then trims a top grown too thin, or ends
// the log when too little remains.

namespace qb {

class CFenlowDoc;
class Log;
class WoodBudget;

// One year of decay for every log in play that has a reach and a species.
// The year is not used.
void DecomposeLogs(CFenlowDoc& doc, int year);

// Yearly decay rate (1/yr) of a log of `species` rates with `outShare`
// (0..1) of its length outside the channel: the aquatic rate, raised towards
// a higher terrestrial rate in proportion to the share outside.
double DecayRate(float aquaticRate, float terrestrialRate, double outShare);

// One year of decay of one log (which must have a species). A log for which
// no real top diameter gives the decayed volume ends: decomposed, out of
// play. With a budget, the lost, trimmed or removed volume is tallied.
void Decompose(Log& log, WoodBudget* budget = nullptr);

}  // namespace qb
