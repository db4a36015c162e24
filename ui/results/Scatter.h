#pragma once
// The graph with its data drawn: one polyline per series, the x values from
// the graph's x-data column and the y values from the series' column, row by
// row, clamped into the plot area.

#include "ui/results/Graph.h"

namespace qb::ui {

class Scatter : public Graph {
    Q_OBJECT
public:
    explicit Scatter(QWidget* parent = nullptr);

    // Mapping, labels, axes and data onto a device, without erasing first.
    void DrawOn(QPainter& painter, QSize device);

protected:
    void DrawData(QPainter& painter, const GraphMapping& map) override;
    // The band of a line: a filled polygon in a light tint.
    virtual void DrawBand(QPainter& painter, const GraphMapping& map, const GraphSeries& series, const QRect& clip);
    virtual void DrawSeries(QPainter& painter, const GraphMapping& map, const GraphSeries& series, const QRect& clip);
};

}  // namespace qb::ui
