#pragma once

#include "QZ_TapRow.h"

#include <QLabel>

class QZ_SettingSwitch;

// One row of the settings menu, 60 points high: icon, title, and at the right either a switch or
// a detail text before the arrow. Cells are reused under their identifier: whoever binds a row
// sets every part (see QZ_DeviceSettingViewController::tableViewCellForRowAtIndexPath).
class QZ_SettingTableViewCell : public QZ_TapRow {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 60;

    explicit QZ_SettingTableViewCell(const QString &reuseIdentifier, QWidget *parent = nullptr);

    QString reuseIdentifier() const { return mReuseIdentifier; }
    QLabel *mIconImgview() const { return mIconImgview_; }
    QLabel *mTitleLabel() const { return mTitleLabel_; }
    QZ_SettingSwitch *mSwitch() const { return mSwitch_; }
    QLabel *mDetailLabel() const { return mDetailLabel_; }
    QLabel *mAccesoryImgview() const { return mAccesoryImgview_; }

    bool isSelected() const { return mSelected; }
    void setSelected(bool selected, bool animated = false);
    // Fits the title and the detail to the row once their texts are set.
    void fitTexts();
    // Whether the cell draws its separator (the last row of a section does not).
    void setSeparatorShown(bool shown);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    // The selected look shows the press.
    void pressChanged(bool pressed) override;
    // Places the parts that hang off the right edge.
    virtual void layoutParts();
    // Where the row's texts must end: before the switch or the arrow, or a part a row adds there.
    virtual int textsEnd() const;

private:
    QString mReuseIdentifier;
    QLabel *mIconImgview_;
    QLabel *mTitleLabel_;
    QZ_SettingSwitch *mSwitch_;
    QLabel *mDetailLabel_;
    QLabel *mAccesoryImgview_;
    bool mSelected = false;
    bool mSeparatorShown = true;
};
