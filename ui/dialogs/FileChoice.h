#pragma once
// The file dialogs that the parameter dialogs open: an open or save dialog
// in the working directory, with one filter and an initial name, that hands
// back the chosen file's full path. Qt's own (not the desktop's native)
// dialog, so that it looks and behaves the same everywhere.

#include <QString>

class QWidget;

namespace qb::ui {

struct FileChoice {
    bool save = false;         // a save dialog (else an open dialog)
    QString caption;           // window title; empty: "Open" or "Save As"
    QString initialName;       // file name shown at first; a name with * or ? is only a pattern
    QString filter;            // "flow files (*.flo)"
    QString defaultSuffix;     // added to a typed name without one ("flo"); empty: none
};

// The chosen file's full path, or an empty text when the dialog was cancelled.
QString ChooseFile(QWidget* parent, const FileChoice& choice);

}  // namespace qb::ui
