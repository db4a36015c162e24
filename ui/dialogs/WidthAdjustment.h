#pragma once
// How a bank's total riparian width and the grown sub-zones of its Initial
// Conditions follow each other. A forest grows in 25 m sub-zones from the
// bank outwards: sub-zone k (1..4) lies from 25 (k - 1) to 25 k m.

#include "forest/RiparianForest.h"

#include <QString>

#include <array>

namespace qb::ui {

// The number a width text holds, 0 when it is not a number.
float WidthOfText(const QString& text);
// The sub-zones a width reaches into: sub-zone k grows when W > 25 (k - 1).
std::array<int, kSubZones> GrowZonesOfWidth(const QString& widthText);
// The width text after the grown sub-zones were chosen: "0.0" when none
// grows; the text as it was when its width lies in the farthest grown
// sub-zone; otherwise that sub-zone's outer edge, "25.0" .. "100.0".
QString AdjustedWidthText(const QString& widthText, const std::array<int, kSubZones>& grow);

}  // namespace qb::ui
