#include "ui/dialogs/InstallDialogs.h"

#include "ui/MainWindow.h"
#include "ui/dialogs/ParameterDialogs.h"
#include "ui/framework/CommandIds.h"
#include "ui/framework/CommandRouter.h"
#include "ui/framework/Document.h"
#include "ui/tree/FenlowTreeView.h"

#include <QFileInfo>

namespace qb::ui {

CFenlowTreeView& InstallTreeAndDialogs(MainWindow& window) {
    auto* tree = new CFenlowTreeView(&window);
    window.SetTreePane(tree);
    CDocument& document = window.Document();
    // The items name model objects: they go before the basin empties.
    QObject::connect(&document, &CDocument::aboutToClearBasin, tree, &CFenlowTreeView::Clear);
    QObject::connect(&document, &CDocument::basinOpened, tree, [tree, &document] {
        const QString name = QFileInfo(document.BasinPath()).fileName();
        tree->Rebuild(document.Model(), name.isEmpty() ? QStringLiteral("Untitled") : name);
    });
    OpenDialogsFromTree(*tree, &window, [&document] { return &document.Model(); });
    window.Commands().SetHandler(cmd::ResultsSetResults, [&window, &document] {
        EditResultsSetup(document.Model(), &window);
        window.Commands().UpdateAll();
    });
    return *tree;
}

}  // namespace qb::ui
