#include "ui/dialogs/FileChoice.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace qb::ui {

QString ChooseFile(QWidget* parent, const FileChoice& choice) {
    QFileDialog dialog(parent, choice.caption.isEmpty() ? (choice.save ? QStringLiteral("Save As") : QStringLiteral("Open"))
                                                        : choice.caption,
                       QDir::currentPath(), choice.filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(choice.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(choice.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!choice.defaultSuffix.isEmpty()) dialog.setDefaultSuffix(choice.defaultSuffix);
    const bool pattern = choice.initialName.contains(u'*') || choice.initialName.contains(u'?');
    if (!choice.initialName.isEmpty() && !pattern) dialog.selectFile(choice.initialName);
    if (dialog.exec() != QDialog::Accepted) return {};
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(files.front()).absoluteFilePath());
}

}  // namespace qb::ui
