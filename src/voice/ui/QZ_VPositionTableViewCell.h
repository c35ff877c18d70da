#pragma once

#include "QZ_ChatCellBase.h"

class QZ_ChatBubbleView;

// A position message: the record's "address" in a bubble with the location mark.
class QZ_VPositionTableViewCell : public QZ_ChatCellBase {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 80;

    explicit QZ_VPositionTableViewCell(QWidget *parent = nullptr);

    QLabel *addressLabel() const { return mAddress; }

protected:
    void layoutMessage() override;
    QLocale dateLocale() const override { return QLocale(); }

private:
    QZ_ChatBubbleView *mBubble;
    QLabel *mAddress;
    QLabel *mMark;
};
