/*
 * Keeps, in the current document, the list of input files opened and the digest taken at each
 * path's first opening; the two lookups read those members and change nothing.
 */
#include "io/InputFileRecord.h"

#include "core/FenlowDoc.h"
#include "core/ModelContext.h"
#include "io/FileDigest.h"

#include <algorithm>

namespace qb {

void RecordInputFile(const std::string& path) {
    CFenlowDoc* doc = CurrentDocument();
    if (doc == nullptr) return;
    doc->m_InputFilesRead.push_back(path);
    // An empty text marks a digest that failed; it is kept as well, so a later opening does not
    // retry it.
    if (doc->m_InputFileDigests.count(path) == 0) doc->m_InputFileDigests.emplace(path, Sha256OfFile(path).value_or(""));
}

std::vector<std::string> DistinctInputFiles(const CFenlowDoc& doc) {
    std::vector<std::string> files;
    for (const std::string& path : doc.m_InputFilesRead)
        if (std::find(files.begin(), files.end(), path) == files.end()) files.push_back(path);
    return files;
}

std::optional<std::string> InputFileDigest(const CFenlowDoc& doc, const std::string& path) {
    const auto found = doc.m_InputFileDigests.find(path);
    if (found == doc.m_InputFileDigests.end() || found->second.empty()) return std::nullopt;
    return found->second;
}

}  // namespace qb
