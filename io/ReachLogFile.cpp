#include "io/ReachLogFile.h"

#include "core/FenlowDoc.h"
#include "core/Messages.h"
#include "core/ModelContext.h"
#include "forest/SpeciesList.h"
#include "io/CountedFile.h"
#include "stream/Log.h"

#include <fmt/format.h>
#include <fmt/printf.h>

namespace qb {

namespace {

constexpr int kFieldSize = kMaxLinePiece + 1;

}  // namespace

int ReadReachLogFile(CFenlowDoc& doc, const std::string& path, Reach* reach) {
    return ReadCountedFile(path, "[logs]", [&](const std::string& line, int k) {
        int number = 0;
        char species[kFieldSize] = {};
        int age = 0;
        int flag = 0;
        auto log = std::make_unique<Log>();
        const int fields = std::sscanf(line.c_str(), "%i=%254[^,],%f,%f,%f,%f,%f,%i,%f,%f,%f,%i", &number, species,
                                       &log->m_Length, &log->m_BaseOutLength, &log->m_TopOutLength,
                                       &log->m_TopDia, &log->m_BaseDia, &age, &log->m_ReservedValue,
                                       &log->m_Position, &log->m_DistMoved, &flag);
        if (fields != 12 || number != k) {
            ShowError(fmt::format("Invalid section description read Log {}", number), "File Error");
            return false;
        }
        TheRunLog().AddLine(fmt::sprintf("New Log:TopDia = %f, total length =  %f  ",
                                         static_cast<double>(log->m_TopDia), static_cast<double>(log->m_Length)));
        log->m_SpeciesName = species;
        log->m_Age = age;
        log->m_YrRecruited = -age;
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

