/*
 * Turns the entries of a [logs] section into Log objects. ReadCountedFile hands lines to the
 * lambda, which scans the fields, checks their ranges and then the document's log limit, and only
 * after that completes the log and moves it into doc.m_InitialLogs. Returning false rejects the
 * entry after its message, while a missing reach or unknown species is reported but keeps the log.
 */
#include "io/ReachLogFile.h"

#include "core/FenlowDoc.h"
#include "core/Messages.h"
#include "core/ModelContext.h"
#include "forest/SpeciesList.h"
#include "io/CountedFile.h"
#include "io/FieldRanges.h"
#include "io/InputLimits.h"
#include "stream/Log.h"

#include <fmt/format.h>
#include <fmt/printf.h>

namespace qb {

namespace {

// Holds the 254 characters that %254[^,] may store plus the closing NUL; the width in the format
// and this size must change together.
constexpr int kFieldSize = kMaxLinePiece + 1;

}  // namespace

int ReadReachLogFile(CFenlowDoc& doc, const std::string& path, Reach* reach) {
    return ReadCountedFile(path, "[logs]", [&](const std::string& line, int k) {
        long long number = 0;
        char species[kFieldSize] = {};
        // Read wide, so that the range check sees the value before it is narrowed to int.
        long long age = 0;
        long long flag = 0;
        auto log = std::make_unique<Log>();
        // %lli takes the base from the prefix: 010 reads as 8 and 0x10 as 16. The species is the
        // text up to the first comma and cannot be empty, or the scan stops there.
        const int fields = std::sscanf(line.c_str(), "%lli=%254[^,],%f,%f,%f,%f,%f,%lli,%f,%f,%f,%lli", &number,
                                       species, &log->m_Length, &log->m_BaseOutLength, &log->m_TopOutLength,
                                       &log->m_TopDia, &log->m_BaseDia, &age, &log->m_ReservedValue,
                                       &log->m_Position, &log->m_DistMoved, &flag);
        // Built before the field count is tested, so a line without a leading number is reported
        // as Log 0.
        const std::string invalid = fmt::format("Invalid section description read Log {}", number);
        if (fields != 12 || number != k) {
            ShowError(invalid, "File Error");
            return false;
        }
        FieldChecks checks;
        checks.Check("length", log->m_Length, limits::kLogLength)
            .Check("base-end out length", log->m_BaseOutLength, limits::kLogLength)
            .Check("top-end out length", log->m_TopOutLength, limits::kLogLength)
            .Check("top diameter", log->m_TopDia, limits::kDiameter)
            .Check("base diameter", log->m_BaseDia, limits::kDiameter)
            .Check("age", age, limits::kYear)
            .Check("reserved value", log->m_ReservedValue, limits::kFinite)
            .Check("position", log->m_Position, limits::kDistance)
            .Check("distance moved", log->m_DistMoved, limits::kDistance)
            .Check("reserved flag", flag, limits::kInt);
        if (!checks.Ok()) {
            ShowError(invalid + checks.Suffix(), "File Error");
            return false;
        }
        // Tested before the log is added: with a limit of 2, the third log is refused.
        if (doc.m_InitialLogs.size() >= doc.m_MaxInputLogs) {
            ShowError(TooManyLogsText(doc, path), "File Error");
            return false;
        }
        TheRunLog().AddLine(fmt::sprintf("New Log:TopDia = %f, total length =  %f  ",
                                         static_cast<double>(log->m_TopDia), static_cast<double>(log->m_Length)));
        log->m_SpeciesName = species;
        log->m_Age = static_cast<int>(age);
        // A log aged 30 gets -30 here.
        log->m_YrRecruited = -static_cast<int>(age);
        log->m_ReservedFlag = static_cast<std::uint8_t>(flag);
        log->m_pReach = reach;
        if (reach == nullptr)
            ShowError(fmt::format("Unable to locate Reach in log description... Log ID = {}", number), "Log Error");
        log->m_pSpecies = FindSpeciesByAcronym(doc.m_SpeciesList, log->m_SpeciesName);
        if (log->m_pSpecies == nullptr) {
            ShowError(fmt::format("Unable to locate Species in log description... Log ID = {}", number), "Log Error");
            // Breakage and decay need the species: the log stays listed but out of play.
            log->m_InPlay = false;
        }
        log->UpdateVolumes();
        doc.m_InitialLogs.push_back(std::move(log));
        return true;
    });
}

}  // namespace qb

