#pragma once

#include "QZ_BaseViewController.h"

#include <QList>
#include <QRect>
#include <functional>

class QLabel;
class QPushButton;
class QZ_PagedScrollArea;
class QZ_PageControl;

// The first-run guide: full-screen introduction pictures paged sideways (three with a page
// control, two without in the oversea editions) and an enter button on the last page, which after
// a half-second transition hands the window to a new tab bar. On a window of another height than
// 480 points the 568-point pictures are scaled to the page, the enter button with them.
class QZ_UserGuidePageViewController : public QZ_BaseViewController {
    Q_OBJECT
public:
    static constexpr qint64 kTransitionMsecs = 500;
    static inline const QString kAnimationKey = QStringLiteral("qz_userguide_animation");

    // enter() runs when the transition after the enter button has ended.
    explicit QZ_UserGuidePageViewController(std::function<void()> enter, QWidget *parent = nullptr);

    QZ_PagedScrollArea *mainScrollView() const { return mMainScrollView; }
    QZ_PageControl *mainPageControl() const { return mMainPageControl; }
    QPushButton *enterButton() const { return mEnterButton; }
    QList<QLabel *> imageViewArray() const { return mImageViewArray; }
    int pageCount() const { return mPageCount; }
    // The picture each page shows, by its application image name.
    QStringList pictureNames() const { return mPictureNames; }

    void scrollViewDidEndDecelerating();
    void enterButtonAction();
    void transitionWithTypeWithSubtypeForView(const QString &type, const QString &subtype, QWidget *view);
    void afteraAimationWithView();

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutPages();

    std::function<void()> mEnter;
    QZ_PagedScrollArea *mMainScrollView = nullptr;
    QZ_PageControl *mMainPageControl = nullptr;
    QPushButton *mEnterButton = nullptr;
    QList<QLabel *> mImageViewArray;
    QStringList mPictureNames;
    int mPageCount = 0;
    bool mEntering = false;
};
