#pragma once

#include "BTGuideAlbumData.h"

#include <QWidget>

class BTNetImageView;
class QLabel;

// One album of the good-habit guide: its icon from the network, its name and an arrow.
class BTGuideListCell : public QWidget {
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("BTGuideListCell");

    explicit BTGuideListCell(const QString &reuseIdentifier = kReuseIdentifier, QWidget *parent = nullptr);
    ~BTGuideListCell() override;

    BTGuideAlbumData curGuideData() const { return mCurGuideData; }
    void setCurGuideData(const BTGuideAlbumData &album) { mCurGuideData = album; }
    // Shows the album: its name, and its icon's address loading.
    void drawCell();

    QLabel *titleLabel() const { return mTitleLabel; }
    QLabel *arrowImageView() const { return mArrowImageView; }
    BTNetImageView *iconView() const { return mIconView; }

private:
    QLabel *mTitleLabel = nullptr;
    QLabel *mArrowImageView = nullptr;
    BTNetImageView *mIconView = nullptr;
    BTGuideAlbumData mCurGuideData;
};
