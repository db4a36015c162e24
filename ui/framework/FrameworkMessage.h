#pragma once
// The framework's own messages (validation of a dialog field, refused saves,
// ...): an OK box with an exclamation icon, captioned with the application
// title "Quillbrook", owned by the given window (the active one when null).

#include <QString>

class QWidget;

namespace qb::ui {

inline const QString kAppTitle = QStringLiteral("Quillbrook");

void ShowFrameworkMessage(QWidget* owner, const QString& text);

}  // namespace qb::ui
