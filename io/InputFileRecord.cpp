#include "io/InputFileRecord.h"

#include "core/FenlowDoc.h"
#include "core/ModelContext.h"

#include <algorithm>

namespace qb {

void RecordInputFile(const std::string& path) {
    if (CFenlowDoc* doc = CurrentDocument()) doc->m_InputFilesRead.push_back(path);
}

std::vector<std::string> DistinctInputFiles(const CFenlowDoc& doc) {
    std::vector<std::string> files;
    for (const std::string& path : doc.m_InputFilesRead)
        if (std::find(files.begin(), files.end(), path) == files.end()) files.push_back(path);
    return files;
}

}  // namespace qb
