#pragma once
// Reads, before a run starts, the inputs the run itself would open only once
// its years begin: the initial forest files of every simulated bank forest
// (forest model on) and the flow file (flow type "file"). Every problem is
// reported through the message sink as the run would report it, so a host
// can refuse to run a basin whose inputs fail; the document is left as it
// was, and the files' digests are recorded as on any first read.

namespace qb {

class CFenlowDoc;

void ReadInputsAhead(CFenlowDoc& doc);

}  // namespace qb
