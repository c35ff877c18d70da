#pragma once

#include <QStringList>
#include <optional>
#include <QWidget>

// The sedentary reminder's interval slider: a 286-point track with one stop per choice (57 points
// apart for six choices, integer arithmetic). There is no dragging: where a touch ends inside the
// slider the thumb moves there and snaps to the nearer stop (more than half a step goes on to the
// next); a touch that ends outside snaps the thumb where it stands.
class QZLL_SitIntervalSlider : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTrackWidth = 286;
    static constexpr int kTrackStart = 20;

    explicit QZLL_SitIntervalSlider(const QStringList &choices, QWidget *parent = nullptr);

    int step() const;
    int selectedIndex() const { return mSelectedIndex; }
    // Places the thumb on the choice (no signal).
    void setSelectedIndex(int index);
    // The thumb's centre, and the width of the filled part of the track, from the track's start.
    int thumbCenter() const { return mThumb; }
    // touchesEnded: the touch's position from the track's start, or nothing when it ended
    // outside the slider's touch area.
    void touchEndedAt(std::optional<int> fromTrackStart);

    QSize sizeHint() const override { return {kTrackStart * 2 + kTrackWidth, 60}; }

signals:
    void selectionChanged(int index);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QStringList mChoices;
    int mSelectedIndex = 0;
    int mThumb = 0;
};
