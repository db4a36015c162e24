#pragma once
// Opening the parameter dialogs on the model: each opener loads the dialog
// from the document, runs it, and on OK writes its values back in the
// dialog's order (the species dialog writes only through its "&Apply").
// Cancel writes nothing but what the dialogs write at once (the reach's
// mirroring switch, initial forest plot files, the inner dialogs' OKs).

#include <functional>

class QWidget;

namespace qb {
class CFenlowDoc;
}

namespace qb::ui {

class CFenlowTreeView;

// Basin Environment. True on OK.
bool EditBasinEnvironment(CFenlowDoc& doc, QWidget* parent);
// Species Parameters, opened on the species at `speciesIndex` of the document's list.
void EditSpecies(CFenlowDoc& doc, int speciesIndex, QWidget* parent);
// Reach Environment of the reach at `reachIndex` of the document's reaches.
// True on OK; false too for an index the document does not hold.
bool EditReachEnvironment(CFenlowDoc& doc, int reachIndex, QWidget* parent);
// The results print interval (Results > "Set Results..."). True on OK.
bool EditResultsSetup(CFenlowDoc& doc, QWidget* parent);

// Opens the dialog a double-click on one of the tree's leaves asks for, on
// the document `document` returns at that moment (none: nothing opens).
void OpenDialogsFromTree(CFenlowTreeView& tree, QWidget* parent, std::function<CFenlowDoc*()> document);

}  // namespace qb::ui
