#pragma once
// A scratch working directory holding a copy of the example basin (or
// nothing), made current for the object's lifetime, and a scratch settings
// file for the recent-file list.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

class ScratchBasin {
public:
    explicit ScratchBasin(bool withExample = true) : m_Previous(QDir::currentPath()) {
        if (withExample) {
            const QString from = QStringLiteral(QUILLBROOK_EXAMPLES "/cedar-fork");
            QDirIterator it(from, QDir::Files);
            while (it.hasNext()) {
                const QString file = it.next();
                // Links are copied as the files they name.
                QFile::copy(QFileInfo(file).canonicalFilePath(), m_Dir.filePath(QFileInfo(file).fileName()));
            }
        }
        QDir::setCurrent(m_Dir.path());
    }
    ~ScratchBasin() { QDir::setCurrent(m_Previous); }
    ScratchBasin(const ScratchBasin&) = delete;
    ScratchBasin& operator=(const ScratchBasin&) = delete;

    QString Path(const QString& name) const { return m_Dir.filePath(name); }
    QString SettingsFile() const { return m_Dir.filePath(QStringLiteral("settings/quillbrook.ini")); }
    QByteArray Bytes(const QString& name) const {
        QFile file(Path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QString m_Previous;
    QTemporaryDir m_Dir;
};
