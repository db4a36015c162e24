/*
 * Counts the trees held against the shared tree limit and words the errors for passing the tree
 * and log limits; comparing with the limit and stopping are left to the callers.
 */
#include "io/InputLimits.h"

#include "core/FenlowDoc.h"

#include <fmt/format.h>

namespace qb {

std::size_t InputTreeCount(const CFenlowDoc& doc) {
    std::size_t trees = doc.m_InitialTrees.size();
    // With 3 initial trees and forest entries of 10 and 5 trees, the count is 18.
    for (const InitialForestEntry& entry : doc.m_InitialForests) trees += entry.trees.Count();
    return trees;
}

std::string TooManyTreesText(const CFenlowDoc& doc, const std::string& path) {
    return fmt::format("Too many trees in {}: the tree kill and initial forest files together hold more than {} "
                       "trees (the limit of trees read)",
                       path, doc.m_MaxInputTrees);
}

std::string TooManyLogsText(const CFenlowDoc& doc, const std::string& path) {
    return fmt::format("Too many logs in {}: the reach log files together hold more than {} logs (the limit of "
                       "logs read)",
                       path, doc.m_MaxInputLogs);
}

}  // namespace qb
