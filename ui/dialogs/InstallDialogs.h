#pragma once
// Puts the basin tree into the main window's left pane and opens the
// parameter dialogs from it and from the menus: the tree is dropped before
// an open empties the basin and rebuilt after every open attempt; a
// double-click on a leaf opens its dialog; Results > "Set Results..." opens
// the print-interval dialog.

namespace qb::ui {

class CFenlowTreeView;
class MainWindow;

CFenlowTreeView& InstallTreeAndDialogs(MainWindow& window);

}  // namespace qb::ui
