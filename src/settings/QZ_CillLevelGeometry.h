#pragma once

// The collision screen's level bar: four level positions d = (bar width − 15) ÷ 3 apart from the
// bar's left edge, where a touch moves, releases and snaps the marker. Positions are measured
// from the bar's left edge.
class QZ_CillLevelGeometry {
public:
    static constexpr int kLevels = 4;

    explicit QZ_CillLevelGeometry(double barWidth) : mBarWidth(barWidth) {}

    double step() const { return (mBarWidth - 15) / 3; }
    // Left edge of the marker standing on the level (1-4).
    double markerOffset(int level) const;
    // The level (1-4) nearest to a position: past half way goes up, half way stays down.
    int levelAt(double x) const;
    // Whether a moving touch (x, y) drives the marker: inside the bar, short of its last 10 points.
    bool movesMarker(double x, double y, double barHeight) const;
    bool isInside(double x, double y, double barHeight) const;

private:
    double mBarWidth;
};
