#pragma once

#include "QZ_TapRow.h"

#include <QObject>
#include <QPointer>

class QLabel;
class QPushButton;

// Who hears a home row's delete strip: the home address list.
class HomeAddressListPageCellDelegate {
public:
    virtual ~HomeAddressListPageCellDelegate() = default;
    virtual void homeAddressListPageCellDeleteButtonAction(int row) = 0;
};
#define HomeAddressListPageCellDelegate_iid "luvetra.HomeAddressListPageCellDelegate"
Q_DECLARE_INTERFACE(HomeAddressListPageCellDelegate, HomeAddressListPageCellDelegate_iid)

// A home's row of the home address list (80 points): the delete strip at the left edge, out of
// sight until delete mode slides it in (0.5 s, moving the rest 40 points right), the home's number,
// its label and address, its WiFi under them and an arrow. Filled by its owner.
class QZ_NewHomeSchoolHomeAddressListPageTableViewCell : public QZ_TapRow {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 80;
    static constexpr int kStripWidth = 40;
    static constexpr int kSlideMsecs = 500;

    explicit QZ_NewHomeSchoolHomeAddressListPageTableViewCell(QWidget *parent = nullptr);

    QWidget *deleteView() const { return mDeleteView; }
    QLabel *deleteIconImageView() const { return mDeleteIcon; }
    QPushButton *deleteButton() const { return mDeleteButton; }
    QWidget *iconView() const { return mIconView; }
    QLabel *iconImageView() const { return mIconImage; }
    QLabel *iconLabel() const { return mIconLabel; }
    QLabel *markLabel() const { return mMark; }
    QLabel *addressLabel() const { return mAddress; }
    QLabel *wifiTitleLabel() const { return mWifiTitle; }
    QLabel *wifiContentLabel() const { return mWifiContent; }
    QLabel *arrowImageView() const { return mArrow; }
    QLabel *separateLineImageView() const { return mLine; }

    bool deleteHidden() const { return mDeleteHidden; }
    // Slides the strip in or out; without animation it is at once where it belongs.
    void setDeleteHidden(bool hidden, bool animated = true);
    // The row index the delete strip reports.
    void setRow(int row) { mRow = row; }
    // A QObject implementing HomeAddressListPageCellDelegate, kept weakly.
    void setHomeAddressListPageCellDelegate(QObject *delegate) { mDelegate = delegate; }

private:
    void layoutSubviews(bool animated);
    void deleteButtonAction();

    QWidget *mDeleteView;
    QLabel *mDeleteIcon;
    QPushButton *mDeleteButton;
    QWidget *mContent; // everything right of the strip, moved with it
    QWidget *mIconView;
    QLabel *mIconImage;
    QLabel *mIconLabel;
    QLabel *mMark;
    QLabel *mAddress;
    QLabel *mWifiTitle;
    QLabel *mWifiContent;
    QLabel *mArrow;
    QLabel *mLine;
    bool mDeleteHidden = true;
    int mRow = 0;
    QPointer<QObject> mDelegate;
};
