#pragma once
// The wood budget of an iteration: the volume of wood that entered play and
// the volume that left it, by cause, tallied at the moment each log enters or
// leaves. At any time between two steps the volume in play equals what
// entered minus what left; CheckWoodBalance tests exactly that.

#include <memory>
#include <string>
#include <vector>

namespace qb {

class CFenlowDoc;
class Log;

class WoodBudget {
public:
    // Starts the budget of a new iteration from its freshly copied run logs:
    // every cause is zeroed and the volume in play becomes the initial volume.
    void StartIteration(const std::vector<std::unique_ptr<Log>>& runLogs);

    // A log of a fallen tree that came to rest in play.
    void AddRecruited(const Log& log);
    // A log in play that broke and left play (its pieces enter separately).
    void AddBroken(const Log& log);
    // A log in play carried out of the basin.
    void AddExported(const Log& log);
    // Volume lost to decay by a log in play.
    void AddDecayed(double volume) { m_Decayed += volume; }
    // A piece of a broken log: it enters with `volumeBeforeRule`, the volume
    // it had before the size rule, and may leave again at once.
    void AddPiece(double volumeBeforeRule, const Log& piece);
    // The size rule has just been applied to a log in play whose volume was
    // `volumeBeforeRule`: what it trimmed, or the log it removed or left
    // wholly outside the channel, leaves play.
    void AfterSizeRule(double volumeBeforeRule, const Log& log);

    // Volume that entered play, m3.
    double Entered() const { return m_Initial + m_Recruited + m_PiecesIn; }
    // Volume that left play, m3.
    double Left() const {
        return m_Decayed + m_Trimmed + m_Discarded + m_OutOfChannel + m_Exported + m_BrokenOut;
    }

    double m_Initial = 0.0;       // m3: initial logs in play copied into the iteration
    double m_Recruited = 0.0;     // m3: logs of fallen trees that reached the channel
    double m_PiecesIn = 0.0;      // m3: pieces of broken logs, before the size rule
    double m_BrokenOut = 0.0;     // m3: logs that broke into pieces
    double m_Decayed = 0.0;       // m3: lost to decomposition (a log ended by decay included)
    double m_Trimmed = 0.0;       // m3: cut from thin tops by the size rule
    double m_Discarded = 0.0;     // m3: whole logs removed by the size rule
    double m_OutOfChannel = 0.0;  // m3: logs left lying wholly outside the channel
    double m_Exported = 0.0;      // m3: carried out of the basin outlet
};

// Volume of the logs in play in the document's run logs, m3.
double VolumeInPlay(const CFenlowDoc& doc);

// Empty when the volume in play equals what entered play minus what left it,
// within the rounding of 32-bit volumes; otherwise a line giving every term.
std::string CheckWoodBalance(const CFenlowDoc& doc);

// Empty when every number of every run log is finite; otherwise names the
// first log (by its place in the run logs and its id) and field that is not.
std::string FindNonFiniteLogField(const CFenlowDoc& doc);

}  // namespace qb
