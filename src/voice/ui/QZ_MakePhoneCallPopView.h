#pragma once

#include "QZ_CustomBasePopView.h"
#include "QZ_SocketWearer.h"

#include <QPointer>

class QLineEdit;
class QZ_BusyIndicatorView;

// Asks for the watch's own phone number (digits, at most 20; a valid phone number of the
// edition) and sends the watch's cached record with that "mobile" as U_WEARER. The record is
// left pending for the reply only once it has actually been sent, and is cleared again by the
// reply or after the busy indicator's 5 s.
class QZ_MakePhoneCallPopView : public QZ_CustomBasePopView {
    Q_OBJECT
public:
    static constexpr int kMaxDigits = 20;
    static constexpr qint64 kBusyMsecs = 5000;

    // Shown at once on the key window for the watch; the delegate hears the base's answers.
    static QZ_MakePhoneCallPopView *customPopViewWithDelegateWithImei(QObject *delegate, const QString &imei);

    void commitBtnAction();
    // The U_WEARER record of the watch's cached record with the number as "mobile": the form
    // fields a wearer-list record lacks go empty, as the cache keeps them. Empty without a record.
    static QVariantMap wearerUpdateOf(const QVariantMap &cached, const QString &mobile);
    void socketCall_ModifyDeviceInfo(const QVariantMap &device);

    QLineEdit *mNumberTF() const { return mNumberTF_; }

protected:
    void createSubView() override;

private:
    QZ_MakePhoneCallPopView();

    QLineEdit *mNumberTF_ = nullptr;
};
