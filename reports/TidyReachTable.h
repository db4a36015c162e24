#pragma once
// The reaches of the basin as a tidy table beside the tidy results, so that
// per-reach values can be converted (per 100 m to per reach, per m2 of
// channel) and joined with the basin: columns reach, file_name (the name the
// reach's result files start with), section, position (in basin-file order,
// from 1), length_m, width_m, elevation_m.

#include <string>

namespace qb {

class CFenlowDoc;

std::string TidyReachTable(const CFenlowDoc& doc);

// Writes it to `path`; false after the warning "Tidy table: Couldn't open
// file " + path when it cannot.
bool WriteTidyReachTable(const CFenlowDoc& doc, const std::string& path);

}  // namespace qb
