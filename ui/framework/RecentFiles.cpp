#include "ui/framework/RecentFiles.h"

#include <QFileInfo>

namespace qb::ui {

namespace {
const QString kKey = QStringLiteral("Recent File List/files");

QString Absolute(const QString& path) { return QFileInfo(path).absoluteFilePath(); }
}  // namespace

RecentFiles::RecentFiles(const QString& file)
    : m_Settings(file.isEmpty() ? std::make_unique<QSettings>(QStringLiteral("Vellmark"), QStringLiteral("Quillbrook"))
                                : std::make_unique<QSettings>(file, QSettings::IniFormat)) {
    m_Files = m_Settings->value(kKey).toStringList().mid(0, kSize);
}

void RecentFiles::Add(const QString& path) {
    const QString absolute = Absolute(path);
    m_Files.removeAll(absolute);
    m_Files.prepend(absolute);
    while (m_Files.size() > kSize) m_Files.removeLast();
    Store();
}

void RecentFiles::Remove(const QString& path) {
    m_Files.removeAll(Absolute(path));
    Store();
}

void RecentFiles::Store() {
    m_Settings->setValue(kKey, m_Files);
    m_Settings->sync();
}

}  // namespace qb::ui
