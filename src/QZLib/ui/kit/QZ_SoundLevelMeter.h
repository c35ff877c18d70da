#pragma once

#include <QWidget>

// A sound's level as a column of segments lit from the bottom, 0 lighting none and 1 all. A silent
// meter, where no sound can be, draws its segments hollow and shows no level whatever it is told.
class QZ_SoundLevelMeter : public QWidget {
public:
    static constexpr int kSegments = 8;

    explicit QZ_SoundLevelMeter(QWidget *parent = nullptr);

    // 0 to 1; values outside are held to it.
    void setLevel(float level);
    float level() const { return mSilent ? 0.0f : mLevel; }
    int litSegments() const;
    void setSilent(bool silent);
    bool isSilent() const { return mSilent; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    float mLevel = 0.0f;
    bool mSilent = false;
};
