#pragma once

#include <QColor>
#include <QWidget>

// The activity page's progress ring: a disc whose share `percent` (0 to 1), from the right and
// clockwise, is in the fill colour and the rest in yellow. The border colour is kept, not drawn.
class QZ_DrawCircleView : public QWidget {
    Q_OBJECT
public:
    static const QColor kRestColor;

    QZ_DrawCircleView(const QColor &borderColor, const QColor &fillColor, float percent, QWidget *parent = nullptr);

    float percent() const { return mPercent; }
    QColor borderColor() const { return mBorderColor; }
    QColor fillColor() const { return mFillColor; }
    // Clamps to 0..1 and redraws.
    void modifyPercent(float percent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor mBorderColor;
    QColor mFillColor;
    float mPercent = 0;
};
