#pragma once

#include "QZ_CustomCallOutView.h"
#include "QZ_CustomCallOutViewDelegate.h"

#include <QPointer>
#include <QWidget>

class QPushButton;

// The transparent host of a Google marker's function ring, laid over the map's area: the ring in
// its middle (where the tapped marker was centred), a tap elsewhere closes it, a function tap
// closes it and passes the function on to its delegate.
class QZ_GoogleMarkerCustomWindowView : public QWidget, public QZ_CustomCallOutViewDelegate {
    Q_OBJECT
public:
    explicit QZ_GoogleMarkerCustomWindowView(const QRect &frame, QWidget *parent = nullptr);

    double mCalloutViewWidth() const { return 200; }
    bool mCanShowCallOut = true;
    int mAnnoType = 0;
    QString mDeviceID;
    QString mLocType;
    void setMDelegate(QZ_CustomCallOutViewDelegate *delegate) { mDelegate = delegate; }
    QZ_CustomCallOutView *mCalloutView() const { return mCallout; }
    QPushButton *backGroudBtn() const { return mBackground; }

    // Only selecting acts: the host is never selected.
    void setSelected(bool selected);
    void backGroudButtonClicked();
    void customCallOutView(QZ_CustomCallOutView *callOut, const QString &deviceID, int functionID) override;

private:
    QPushButton *mBackground;
    QPointer<QZ_CustomCallOutView> mCallout;
    QZ_CustomCallOutViewDelegate *mDelegate = nullptr;
};
