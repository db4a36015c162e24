#pragma once
// The yearly flow: generated and saved, read from a flow file, or constant.

namespace qb {

class CFenlowDoc;

// Makes the flow series of the run. (Not yet implemented.)
void SetUpFlow(CFenlowDoc& doc);
// Sets the document's flow for this year. (Not yet implemented.)
void SelectYearFlow(CFenlowDoc& doc, int year);

}  // namespace qb
