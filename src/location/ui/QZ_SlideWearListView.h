#pragma once

#include <QPointer>
#include <QVariantList>
#include <QWidget>

class QListWidget;
class QPropertyAnimation;
class QPushButton;
class QZ_SlideListCellView;
class QZ_SlideWearListView;

// Hears the wearer slide list. Each callback is optional: the defaults do nothing.
class QZ_SlideWearListViewDelegate {
public:
    virtual ~QZ_SlideWearListViewDelegate() = default;
    // Another watch was made the current one.
    virtual void QZ_SlideWearListView_selectNewDevice(QZ_SlideWearListView *list) { Q_UNUSED(list) }
    // "+" was tapped.
    virtual void QZ_SlideWearListView_addNewDevice(QZ_SlideWearListView *list) { Q_UNUSED(list) }
};

// A panel at the left edge listing every bound watch with its portrait and name, the current one
// in orange, and a "+" to bind one more. Collapsed, only its handle shows; it reads the watches
// again each time it opens, and a row chosen makes that watch current.
class QZ_SlideWearListView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPanelWidth = 125;
    static constexpr int kSlideMsecs = 300;

    // Keeps the frame's y and height; the width is the panel's.
    explicit QZ_SlideWearListView(const QRect &frame, QWidget *parent = nullptr);

    void initTableData();
    void slideAction(QPushButton *sender);
    void slideToShow();
    void slideToHide();
    void addBtnAction();
    void selectRow(int row);

    void setMDelegate(QZ_SlideWearListViewDelegate *delegate) { mDelegate_ = delegate; }
    QZ_SlideWearListViewDelegate *mDelegate() const { return mDelegate_; }
    QPushButton *mSwitchBtn() const { return mSwitch; }
    QPushButton *mAddBtn() const { return mAdd; }
    int mSelectIndex() const { return mSelect; }
    const QVariantList &mTotalWearList() const { return mWatches; }
    QZ_SlideListCellView *cell(int row) const;
    bool isOpen() const;
    int listWidth() const { return mListWidth; }

private:
    void slideTo(int x, bool closing);
    void fillRow(int row);

    QZ_SlideWearListViewDelegate *mDelegate_ = nullptr;
    QListWidget *mListTableview;
    QPushButton *mAdd;
    QPushButton *mSwitch;
    QPointer<QPropertyAnimation> mSlide;
    QVariantList mWatches;
    int mSelect = 0;
    int mListWidth;
};
