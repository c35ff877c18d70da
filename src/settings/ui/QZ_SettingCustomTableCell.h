#pragma once

#include "QZ_SettingTableViewCell.h"

// The wishes row's cell: beside the arrow a prompt view with the wearer's portrait and a red dot,
// shown while the watch has unread wishes.
class QZ_SettingCustomTableCell : public QZ_SettingTableViewCell {
    Q_OBJECT
public:
    explicit QZ_SettingCustomTableCell(const QString &reuseIdentifier, QWidget *parent = nullptr);

    QWidget *mPromptView() const { return mPromptView_; }
    QLabel *mPortraitImgview() const { return mPortraitImgview_; }
    QWidget *redDot() const { return mRedDot; }
    // The portrait, its corners rounded 4 points and clipped.
    void setPortrait(const QPixmap &portrait);

protected:
    void layoutParts() override;
    int textsEnd() const override;

private:
    QWidget *mPromptView_ = nullptr;
    QLabel *mPortraitImgview_ = nullptr;
    QWidget *mRedDot = nullptr;
};
