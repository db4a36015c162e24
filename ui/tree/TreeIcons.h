#pragma once
// The six 16-pixel pictures of the basin tree, drawn here with QPainter on a
// transparent ground. Their order is the one the tree's items use.

#include <QIcon>
#include <QPixmap>

namespace qb::ui {

enum class TreeImage {
    Environment = 0,  // a green disc with the letter e
    Basin = 1,        // a branching blue stream network
    Section = 2,      // a diagonal stretch of stream between green banks
    Species = 3,      // a conifer
    Folder = 4,       // an open folder
    Reach = 5,        // a level stretch of stream between brown banks
};

inline constexpr int kTreeImageCount = 6;
inline constexpr int kTreeImageSize = 16;

// The picture of one image, 16 by 16 pixels.
QPixmap TreeImagePixmap(TreeImage image);
// The same as an icon (used both normally and when selected).
QIcon TreeImageIcon(TreeImage image);

}  // namespace qb::ui
