#pragma once

#include <QWidget>

class QLabel;

// The home tab's guide over the whole window: the tab bar's picture, at a tap the check picture,
// and at the next tap it closes itself.
class QZ_HomeGuideView : public QWidget {
    Q_OBJECT
public:
    enum Step { TabPicture = 0, CheckPicture = 1, Closed = 2 };

    explicit QZ_HomeGuideView(QWidget *window);

    // Whether the guide is due: the first home tab of this version, never in the oversea
    // edition. Asking marks it shown.
    static bool appIsFirstShowMain();
    // Counts the guide as shown for this version.
    static void markShown();

    int mGuideStep() const { return mGuideStep_; }
    // What a tap does: the next picture, or closing.
    void guideAction();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QLabel *mGuideImageView;
    int mGuideStep_ = TabPicture;
};
