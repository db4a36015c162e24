#pragma once
// Writing a scenario file: every setting in force, in the tables and with
// the keys of io/ScenarioKeys.h, each with its allowed range in a comment.
// Reading the written file back on the same basin changes nothing.

#include <optional>
#include <string>

namespace qb {

class CFenlowDoc;
struct RunSetup;

// The settings in force as scenario text. Nothing (after a "Scenario Error"
// message) when a text value is not valid UTF-8 and so cannot be written.
std::optional<std::string> ScenarioText(const CFenlowDoc& doc, const RunSetup& run);

// Writes scenario text (or a run record) to the file at `path`, replacing it;
// false after an "Error" message when it cannot.
bool WriteScenarioFile(const std::string& path, const std::string& text);

}  // namespace qb
