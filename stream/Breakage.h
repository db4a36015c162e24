#pragma once
// Breakage of logs: the yearly break test of every log in play, and the split
// of a log into a base piece and a top piece, used both by the yearly
// breakage and by the impact of a falling tree.

namespace qb {

class CFenlowDoc;
class Log;
class WoodBudget;

// Where the yearly break falls: sqrt(L) from one end for logs over 4 m, at a
// uniform fraction of the length for shorter ones.
inline constexpr int kYearlyBreakKind = 1;
// Where an impact break falls: L x (1 - f) from the top, f about 0.6.
inline constexpr int kImpactBreakKind = 3;

// Breaks logs for this year. In print years with the breakage summary on,
// the tested and broken logs of every reach are counted and go to the
// breakage summary row.
void BreakLogs(CFenlowDoc& doc, int year, bool isPrintYear, int printRow);

// Chance (percent) that a log of its age breaks: LogBreakA x (age - top
// diameter / LogBreakB), at least 0. The log must have a species.
double BreakChance(const Log& log);
// Refreshes the log's age and tests whether it breaks this year (a draw of
// PercentDraw at or below the chance).
bool BreakTest(Log& log, int year);

// Length (m) of the piece cut off by a break of `kind` in a log of length L.
float BreakLength(float length, int kind);
// A break fraction from BreakFractionDraw, within 0..1 (0.6 after four misses).
double BreakFraction();

// Fill two copies of a log with the geometry of its base and top pieces,
// share its out lengths between them and apply the size rule to both. The
// yearly split cuts sqrt(L) (or a uniform share) off the top, or off the
// base when only the top end lies outside the channel; the impact split
// cuts L x (1 - f) off the top. With a budget, the pieces are tallied as
// they enter and as the size rule or the banks take them out of play.
void SplitForBreakage(Log& basePiece, Log& topPiece, WoodBudget* budget = nullptr);
void SplitOnImpact(Log& basePiece, Log& topPiece, WoodBudget* budget = nullptr);

// Hands the broken log's out lengths (still held by the copies: the base-end
// one by basePiece, the top-end one by topPiece) to the two pieces, whose
// lengths are already set. A piece that lies wholly outside the channel is
// taken out of play.
void ShareOutLengths(Log& basePiece, Log& topPiece);

}  // namespace qb
