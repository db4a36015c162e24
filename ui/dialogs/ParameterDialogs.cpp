/*
 * Runs each parameter dialog modally on the live model: values go from the document into the
 * dialog's public members, exec blocks until the user is done, and an accepted dialog's members
 * are copied back. The openers that take an index check it against the document's list first. The
 * tree wiring at the end turns the view's request signals into calls of these openers and asks for
 * the current document at each signal, so it keeps no document pointer between them.
 */
#include "ui/dialogs/ParameterDialogs.h"

#include "core/FenlowDoc.h"
#include "core/ModelContext.h"
#include "forest/Species.h"
#include "stream/Reach.h"
#include "ui/dialogs/BasinEnvironmentDlg.h"
#include "ui/dialogs/ReachEnvironmentDlg.h"
#include "ui/dialogs/ResultsSetupDlg.h"
#include "ui/dialogs/SpeciesDlg.h"
#include "ui/tree/FenlowTreeView.h"

namespace qb::ui {

bool EditBasinEnvironment(CFenlowDoc& doc, QWidget* parent) {
    BasinWideValues& basin = BasinWide();
    // A reference, not a copy: setting the mean and SD after OK changes the variate that later
    // draws use.
    Normal& tgi = Random().TgiDraw;
    CBasinEnvironmentDlg dialog(parent);
    dialog.m_UseForestModel = doc.m_UseForestModel;
    dialog.m_DecompositionOn = doc.m_DecompositionOn;
    dialog.m_GeographicRegion = basin.GeographicRegion;
    dialog.m_BreakageOn = doc.m_BreakageOn;
    dialog.m_MovementOn = doc.m_MovementOn;
    dialog.m_MinTopDiameter = basin.MinTopDiameter;
    dialog.m_MinLogLength = basin.MinLogLength;
    // The growth index as the variate holds it (the document's own values
    // are what the last OK or scenario wrote).
    dialog.m_TgiMean = static_cast<float>(tgi.Mean());
    // Both values pass through float, so OK writes back the float value even if the user left the
    // field alone.
    dialog.m_TgiSd = static_cast<float>(tgi.StdDev());
    dialog.m_Flow = doc.m_Flow;
    dialog.m_FlowFileName = doc.m_FlowFileName;
    dialog.m_FlowType = doc.m_FlowType;
    const int heldRegion = basin.GeographicRegion;
    if (dialog.exec() != QDialog::Accepted) return false;

    doc.m_UseForestModel = dialog.m_UseForestModel;
    doc.m_DecompositionOn = dialog.m_DecompositionOn;
    doc.m_BreakageOn = dialog.m_BreakageOn;
    doc.m_MovementOn = dialog.m_MovementOn;
    doc.m_TgiMean = dialog.m_TgiMean;
    doc.m_TgiSd = dialog.m_TgiSd;
    // The document and the variate get the same two numbers, so they agree after every OK.
    tgi.SetMean(dialog.m_TgiMean);
    tgi.SetStdDev(dialog.m_TgiSd);
    basin.MinTopDiameter = dialog.m_MinTopDiameter;
    // A region the list does not name shows no entry; it stays as it was
    // (no entry selected would write -1, an index the height tables lack).
    basin.GeographicRegion = dialog.m_GeographicRegion >= 0 ? dialog.m_GeographicRegion : heldRegion;
    basin.MinLogLength = dialog.m_MinLogLength;
    doc.m_Flow = dialog.m_Flow;
    doc.m_FlowFileName = dialog.m_FlowFileName;
    doc.m_FlowType = dialog.m_FlowType;
    return true;
}

void EditSpecies(CFenlowDoc& doc, int speciesIndex, QWidget* parent) {
    // With five species, indices 0 to 4 pass; with an empty list none does.
    if (speciesIndex < 0 || speciesIndex >= static_cast<int>(doc.m_SpeciesList.size())) return;
    std::vector<Species*> species;
    // Borrowed pointers: the document keeps ownership, so its species list must not shrink while
    // the dialog runs.
    for (const auto& s : doc.m_SpeciesList) species.push_back(s.get());
    CSpeciesDlg dialog(std::move(species), speciesIndex, parent);
    dialog.exec();
}

bool EditReachEnvironment(CFenlowDoc& doc, int reachIndex, QWidget* parent) {
    if (reachIndex < 0 || reachIndex >= static_cast<int>(doc.m_Reaches.size())) return false;
    Reach& reach = *doc.m_Reaches[static_cast<std::size_t>(reachIndex)];
    // The dialog keeps the reach by reference for its initial-conditions buttons; its own fields
    // are filled only by LoadFrom.
    CReachEnvironmentDlg dialog(reach, doc.m_UseForestModel != 0, parent);
    dialog.LoadFrom(reach);
    if (dialog.exec() != QDialog::Accepted) return false;
    dialog.StoreInto(reach);
    return true;
}

bool EditResultsSetup(CFenlowDoc& doc, QWidget* parent) {
    CResultsSetupDlg dialog(parent);
    dialog.m_PrintInterval = doc.m_PrintInterval;
    if (dialog.exec() != QDialog::Accepted) return false;
    doc.m_PrintInterval = dialog.m_PrintInterval;
    return true;
}

void OpenDialogsFromTree(CFenlowTreeView& tree, QWidget* parent, std::function<CFenlowDoc*()> document) {
    // With parent as the context object, Qt drops the connection when parent is destroyed, so the
    // captured pointer is not used after that.
    QObject::connect(&tree, &CFenlowTreeView::basinEnvironmentRequested, parent, [parent, document] {
        if (CFenlowDoc* doc = document()) EditBasinEnvironment(*doc, parent);
    });
    QObject::connect(&tree, &CFenlowTreeView::speciesRequested, parent, [parent, document](int index) {
        if (CFenlowDoc* doc = document()) EditSpecies(*doc, index, parent);
    });
    QObject::connect(&tree, &CFenlowTreeView::reachEnvironmentRequested, parent, [parent, document](int index) {
        if (CFenlowDoc* doc = document()) EditReachEnvironment(*doc, index, parent);
    });
}

}  // namespace qb::ui
