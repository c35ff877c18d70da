#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

class QListWidget;
class QPushButton;
class GVXCustomActionSheetTableViewCell;

// A bottom sheet with a bar (cancel, add) over a list of 35-point rows, one of them ticked. The
// screen adds it just below its visible area and slides it in and out; the add button answers
// addButtonDelegateAction with the ticked row.
class GVXCustomActionSheetView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTitleBarHeight = 35;
    static constexpr int kRowHeight = 35;
    static constexpr qint64 kSlideMsecs = 250;

    GVXCustomActionSheetView(const QRect &frame, QWidget *parent = nullptr);
    // The dim under the sheet goes with it.
    ~GVXCustomActionSheetView() override;

    // Slides up until the bottom edge meets the bottom of the view holding the sheet; nothing when
    // it is already there.
    void showActionSheetView();
    // Slides down by the sheet's own height from where it stands.
    void hideActionSheetView();
    // Where the sheet stands (or will stand when its slide ends).
    QRect frame() const { return mFrame; }

    void setDefaultSelect(int row);
    int checkRow() const { return mCheckRow; }
    QStringList dataArray() const { return mDataArray; }
    QWidget *titleView() const { return mTitleView; }
    QListWidget *mainTableView() const { return mMainTableView; }
    QPushButton *cancelButton() const { return mCancelButton; }
    QPushButton *addButton() const { return mAddButton; }
    GVXCustomActionSheetTableViewCell *cellForRow(int row) const;

    virtual void cancelButtonAction();
    virtual void addButtonAction();

signals:
    void addButtonDelegateAction(int checkRow);

protected:
    void hideEvent(QHideEvent *event) override;
    void setDataArray(const QStringList &titles);
    void reloadData();
    virtual void tableViewCellForRow(GVXCustomActionSheetTableViewCell *cell, int row) const;
    virtual void tableViewDidSelectRow(int row);
    int parentHeight() const;

private:
    void slideTo(int top);
    void showBackdrop(bool shown);

    QWidget *mTitleView;
    QListWidget *mMainTableView;
    QPushButton *mCancelButton;
    QPushButton *mAddButton;
    QStringList mDataArray;
    QList<GVXCustomActionSheetTableViewCell *> mCells;
    QRect mFrame;
    int mCheckRow = 0;
    QPointer<QWidget> mBackdrop; // a sibling under the sheet, owned by the screen
};
