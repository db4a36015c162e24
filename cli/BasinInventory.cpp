#include "cli/BasinInventory.h"

#include "core/FenlowDoc.h"
#include "forest/RiparianForest.h"
#include "forest/Species.h"
#include "forest/Tree.h"
#include "stream/Log.h"
#include "stream/Reach.h"
#include "stream/Section.h"
#include "stream/SectionTree.h"
#include "core/TerminalText.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>

namespace qb::cli {

namespace {

std::string FileName(const std::vector<std::string>& names, int number) {
    if (number <= 0 || number > static_cast<int>(names.size())) return "-";
    return names[static_cast<std::size_t>(number - 1)];
}

// The site columns of a bank's four sub-zones, e.g. "0,0,0,0".
std::string Columns(const RiparianForest& forest) {
    return fmt::format("{},{},{},{}", forest.m_SiteColumn[0], forest.m_SiteColumn[1], forest.m_SiteColumn[2],
                       forest.m_SiteColumn[3]);
}

void Print(std::FILE* out, const std::string& text) { std::fputs(EscapeControls(text).c_str(), out); }

}  // namespace

void PrintInventory(std::FILE* out, const CFenlowDoc& doc, const std::vector<Message>& messages,
                    std::size_t runLogLines) {
    std::error_code error;
    Print(out, fmt::format("Working directory: {}\n", std::filesystem::current_path(error).string()));

    Print(out, fmt::format("\nSpecies ({}):\n", doc.m_SpeciesList.size()));
    for (const auto& species : doc.m_SpeciesList)
        Print(out, fmt::format("  {:<6} number {}  {} ({}){}\n", species->Acronym, species->SpeciesNumber,
                               species->CommonName, species->ScientificName,
                               species->IsDeciduous() ? ", deciduous" : ""));

    // Sections upstream first, so each is listed before the section it flows into.
    std::vector<const Section*> sections;
    doc.m_SectionTree.VisitUpstreamFirst([&](Section& section) { sections.push_back(&section); });
    Print(out, fmt::format("\nSections ({}), upstream first:\n", sections.size()));
    for (const Section* section : sections) {
        const SectionNode* down = section->m_pNode ? section->m_pNode->m_Downstream : nullptr;
        std::string reaches;
        for (const Reach* reach : section->m_Reaches) reaches += (reaches.empty() ? "" : ", ") + reach->m_Name;
        Print(out, fmt::format("  section {:<3} downstream {:<8} reaches: {}\n", section->m_Id,
                               down ? std::to_string(down->m_Section->m_Id) : "outlet",
                               reaches.empty() ? "none" : reaches));
    }

    Print(out, fmt::format("\nReaches ({}):\n", doc.m_Reaches.size()));
    Print(out, fmt::format("  {:<16} {:>9} {:>8} {:>10}  {:<9} {:<9} {:<16} {:>5}  {:<16} {:>5}\n", "name",
                           "length m", "width m", "elev. m", "site L", "site R", "tree file", "trees", "log file",
                           "logs"));
    for (const auto& reach : doc.m_Reaches) {
        const auto trees = std::count_if(doc.m_InitialTrees.begin(), doc.m_InitialTrees.end(),
                                         [&](const auto& t) { return t->m_pReach == reach.get(); });
        const auto logs = std::count_if(doc.m_InitialLogs.begin(), doc.m_InitialLogs.end(),
                                        [&](const auto& l) { return l->m_pReach == reach.get(); });
        Print(out, fmt::format("  {:<16} {:>9g} {:>8g} {:>10}  {:<9} {:<9} {:<16} {:>5}  {:<16} {:>5}\n",
                               reach->m_Name, reach->m_Length, reach->m_Width, reach->m_Elevation,
                               Columns(reach->m_LeftForest), Columns(reach->m_RightForest),
                               FileName(doc.m_TreeFileNames, reach->m_TreeFileNumber), trees,
                               FileName(doc.m_LogFileNames, reach->m_LogFileNumber), logs));
    }
    Print(out, fmt::format("  total: {} trees, {} logs; {} run-log lines from the readers\n",
                           doc.m_InitialTrees.size(), doc.m_InitialLogs.size(), runLogLines));

    Print(out, fmt::format("\nMessages ({}):\n", messages.size()));
    if (messages.empty()) Print(out, "  none\n");
    for (const Message& m : messages) Print(out, fmt::format("  {}: {}\n", m.caption, m.text));
}

}  // namespace qb::cli
