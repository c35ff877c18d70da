#pragma once

#include <QVariantAnimation>

// The callout's pop: a scale through key frames (start, 1.3, 0.7, 1 at 0.15, 0.35, 0.75 and 1.0 of
// the run, the start held before 0.15), eased in and out between frames, for the default length
// of an animation. The target repaints itself at scale().
class QZ_PopInAnimation : public QVariantAnimation {
    Q_OBJECT
public:
    static constexpr int kDefaultMsecs = 250;

    QZ_PopInAnimation(double startScale, QObject *parent = nullptr);
    double scale() const { return mScale; }
    // The scale at a fraction (0..1) of the run.
    static double scaleAt(double startScale, double progress);

protected:
    void updateCurrentValue(const QVariant &value) override;

private:
    double mStart;
    double mScale;
};
