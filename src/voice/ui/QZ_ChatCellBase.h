#pragma once

#include "QZ_LuvetraVoiceMode.h"
#include "QZ_TapRow.h"

#include <QLocale>
#include <QVariantMap>

class QLabel;
class QPushButton;
class QZ_SwipeDeleteRow;

// What every chat row shares: the watch's half (left, received messages) and the guardian's half
// (right, sent messages) of which one shows, their portraits, the date line, the read mark on
// display, and the row gestures: a tap selects the row, a swipe to the left offers "删除" for a
// message that can be deleted. Each setMLuvetraVoice lays the row out from that message alone.
class QZ_ChatCellBase : public QZ_TapRow {
    Q_OBJECT
public:
    static constexpr int kPortraitSide = 35;

    explicit QZ_ChatCellBase(QWidget *parent = nullptr);

    const QZ_LuvetraVoiceMode &mLuvetraVoice() const { return mVoice; }
    void setMLuvetraVoice(const QZ_LuvetraVoiceMode &voice);

    // "yyyy-MM-dd HH:mm:ss" of a time text of up to 17 digits ("yyyyMMddHHmmssSSS" cut to its
    // length); empty when it does not parse.
    QString stringFormateRecordDate(const QString &time) const;
    static QString formatRecordDate(const QString &time, const QLocale &locale);
    // The guardian's relation picture of the watch's record: number "relationShipPic" + 1 (2 when
    // the record has none) in the picture set of the watch's head type.
    static QString relationPictureName(const QVariantMap &device);
    // The guardian's own picture on the record's image server (else the deployment's); empty
    // when there is none or the address is not http(s).
    static QString customAvatarUrl(const QVariantMap &device);

    QWidget *leftHalf() const { return mLeft; }
    QWidget *rightHalf() const { return mRight; }
    QLabel *leftPortrait() const { return mLeftPortrait; }
    QLabel *rightPortrait() const { return mRightPortrait; }
    QLabel *dateLabel() const { return mDateLabel; }
    QPushButton *deleteButton() const;
    // The swipe's answer: "删除" shows at the row's right end.
    void revealDeleteButton();

signals:
    void deleteRequested();

protected:
    // Lays the message out in the visible half; the halves, portraits and date are set already.
    virtual void layoutMessage() = 0;
    virtual QLocale dateLocale() const { return QLocale(QLocale::English, QLocale::UnitedStates); }
    virtual QString dateSource() const { return mVoice.mVoiceTime; }
    virtual bool loadsCustomAvatar() const { return true; }
    virtual int portraitY() const { return 21; }
    // Text, emoticon and position rows: a received message is read once it is shown.
    void markReadOnDisplay();
    QWidget *visibleHalf() const;
    const QVariantMap &device() const { return mDevice; }

    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutRow();
    void showPortraits();

    QZ_LuvetraVoiceMode mVoice;
    QVariantMap mDevice;
    QWidget *mLeft;
    QWidget *mRight;
    QLabel *mLeftPortrait;
    QLabel *mRightPortrait;
    QLabel *mDateLabel;
    QZ_SwipeDeleteRow *mSwipe;
};
