#pragma once
// Controls of the parameter dialogs that are not bound to a member (push
// buttons, radio buttons the dialog handles itself, labels, group boxes):
// each is named "c<id>" after its control id, as the bound ones are, so a
// test or a screen reader finds every control the same way.

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QString>

namespace qb::ui {

template <class Control>
Control* NamedControl(QWidget* owner, int id, const char* text) {
    auto* control = new Control(QString::fromUtf8(text), owner);
    if (id != 0) control->setObjectName(QStringLiteral("c%1").arg(id));
    return control;
}

inline QPushButton* NamedButton(QWidget* owner, int id, const char* text, bool enabled = true) {
    auto* button = NamedControl<QPushButton>(owner, id, text);
    button->setAutoDefault(false);
    button->setEnabled(enabled);
    return button;
}

// Gives every edit box of a dialog room for `characters` digits, so that
// no value shows cut.
inline void WidenEdits(QWidget* dialog, int characters = 9) {
    for (QLineEdit* edit : dialog->findChildren<QLineEdit*>())
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QString(characters, u'0')) + 12);
}

inline QGroupBox* GroupBox(QWidget* owner, const char* title) { return new QGroupBox(QString::fromUtf8(title), owner); }

}  // namespace qb::ui
