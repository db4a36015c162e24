#pragma once
// The recent-file list: the four files opened last, newest first, kept in
// the application's settings. A file that fails to open leaves the list.

#include <QSettings>
#include <QStringList>

#include <memory>

namespace qb::ui {

class RecentFiles {
public:
    static constexpr int kSize = 4;

    // Settings in `file` (INI format), or the application's own when empty.
    explicit RecentFiles(const QString& file = QString());

    QStringList Files() const { return m_Files; }
    void Add(const QString& path);     // to the top; the list keeps kSize
    void Remove(const QString& path);  // after a failed open

private:
    void Store();
    std::unique_ptr<QSettings> m_Settings;
    QStringList m_Files;
};

}  // namespace qb::ui
