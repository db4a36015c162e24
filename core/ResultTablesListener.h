#pragma once
// Whoever shows the document's result tables (the desktop's results view)
// holds pointers into them. The document tells it to let go of every table
// before it deletes or rebuilds any: when a run creates its result tables,
// when a basin is cleared for another, and when the document goes. After the
// call nothing may read a table until it is handed tables again.

namespace qb {

class ResultTablesListener {
public:
    virtual ~ResultTablesListener() = default;
    virtual void DropTables() = 0;
};

}  // namespace qb
