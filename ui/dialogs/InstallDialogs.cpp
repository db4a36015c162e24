#include "ui/dialogs/InstallDialogs.h"

#include "ui/MainWindow.h"
#include "ui/dialogs/ParameterDialogs.h"
#include "ui/framework/CommandIds.h"
#include "ui/framework/CommandRouter.h"
#include "ui/framework/Document.h"
#include "ui/tree/FenlowTreeView.h"

#include <QFile>
#include <QFileInfo>

#include <memory>

namespace qb::ui {

CFenlowTreeView& InstallTreeAndDialogs(MainWindow& window) {
    auto* tree = new CFenlowTreeView(&window);
    window.SetTreePane(tree);
    CDocument& document = window.Document();
    // The items name model objects: they go before the basin empties.
    QObject::connect(&document, &CDocument::aboutToClearBasin, tree, &CFenlowTreeView::Clear);
    // The root shows the basin file's name; a file that could not be opened
    // replaced nothing, so the title stays that of the basin shown.
    auto title = std::make_shared<QString>(QStringLiteral("Untitled"));
    QObject::connect(&document, &CDocument::basinOpened, tree, [tree, &document, title] {
        const QString path = document.BasinPath();
        if (!path.isEmpty() && QFile(path).open(QIODevice::ReadOnly)) *title = QFileInfo(path).fileName();
        tree->Rebuild(document.Model(), *title);
    });
    OpenDialogsFromTree(*tree, &window, [&document] { return &document.Model(); });
    window.Commands().SetHandler(cmd::ResultsSetResults, [&window, &document] {
        EditResultsSetup(document.Model(), &window);
        window.Commands().UpdateAll();
    });
    return *tree;
}

}  // namespace qb::ui
