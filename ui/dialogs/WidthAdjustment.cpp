#include "ui/dialogs/WidthAdjustment.h"

#include "ui/dialogs/DialogBindings.h"

namespace qb::ui {

float WidthOfText(const QString& text) {
    float width = 0.0f;
    return ParseFloat(text, width) ? width : 0.0f;
}

std::array<int, kSubZones> GrowZonesOfWidth(const QString& widthText) {
    const float w = WidthOfText(widthText);
    std::array<int, kSubZones> grow{};
    for (int k = 0; k < kSubZones; ++k) grow[static_cast<std::size_t>(k)] = w > 25.0f * static_cast<float>(k) ? 1 : 0;
    return grow;
}

QString AdjustedWidthText(const QString& t, const std::array<int, kSubZones>& g) {
    const float w = WidthOfText(t);
    QString r;
    if (g[0]) r = w != 0.0f ? t : QStringLiteral("25.0");
    if (g[1]) r = w > 25.0f ? t : QStringLiteral("50.0");
    if (g[2]) r = w > 50.0f ? t : QStringLiteral("75.0");
    if (g[3]) r = w > 75.0f ? t : QStringLiteral("100.0");
    if (!g[3] && w > 75.0f) r = QStringLiteral("75.0");
    if (!g[2] && w > 50.0f) r = QStringLiteral("50.0");
    if (!g[1] && w > 25.0f) r = QStringLiteral("25.0");
    if (!g[0]) r = QStringLiteral("0.0");
    return r;
}

}  // namespace qb::ui
