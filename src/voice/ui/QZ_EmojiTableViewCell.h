#pragma once

#include "QZ_ChatCellBase.h"
#include "QZ_GifView.h"

#include <QPointer>

// An emoticon message: a received one shows the picture the watch sent (photo folder), a sent
// one the pack's picture (emoticon folder) with the sending animation or the failure mark.
class QZ_EmojiTableViewCell : public QZ_ChatCellBase {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 80;

    explicit QZ_EmojiTableViewCell(QWidget *parent = nullptr);

    QLabel *emoticonImage() const { return mImage; }
    QLabel *statusImage() const { return mStatusImage; }
    QZ_GifView *sendingAnimation() const { return mSending; }

protected:
    void layoutMessage() override;
    QLocale dateLocale() const override { return QLocale(); }
    // A message still on its way has no time yet: the time it was made shows.
    QString dateSource() const override;

private:
    QLabel *mImage;
    QLabel *mStatusImage;
    QPointer<QZ_GifView> mSending;
};
