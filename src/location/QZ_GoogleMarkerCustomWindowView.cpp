/*
 * Shows one callout in the middle of a see-through widget and removes the widget after use.
 * setSelected reads the device ID, location type and callout flag, so they are set before it; a
 * background click or a function choice then ends in hide and deleteLater.
 */
#include "QZ_GoogleMarkerCustomWindowView.h"

#include "QZ_CustomCallOutView.h"

#include <QPushButton>

QZ_GoogleMarkerCustomWindowView::QZ_GoogleMarkerCustomWindowView(const QRect &frame, QWidget *parent)
    : QWidget(parent), mBackground(new QPushButton(this))
{
    setGeometry(frame);
    setAttribute(Qt::WA_TranslucentBackground);
    mBackground->setGeometry(rect());
    mBackground->setFlat(true);
    mBackground->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    connect(mBackground, &QPushButton::clicked, this, &QZ_GoogleMarkerCustomWindowView::backGroudButtonClicked);
}

void QZ_GoogleMarkerCustomWindowView::setSelected(bool selected)
{
    if (!selected)
        return;
    if (!mCanShowCallOut) {
        if (mCallout)
            mCallout->deleteLater();
        return;
    }
    // The QPointer clears itself when the callout is deleted. A callout that still exists is shown
    // again with the functions picked when it was built.
    if (!mCallout) {
        const int side = int(mCalloutViewWidth());
        mCallout = new QZ_CustomCallOutView(QRect(0, 0, side, side),
                                            QZ_CustomCallOutView::functionIDsForPin(mDeviceID, mLocType), this);
        mCallout->moveFrameCenterTo(QRectF(rect()).center());
        mCallout->setMDeviceID(mDeviceID);
        mCallout->setMDelegate(this);
    }
    mCallout->show();
    mCallout->raise();
}

void QZ_GoogleMarkerCustomWindowView::backGroudButtonClicked()
{
    hide();
    deleteLater();
}

void QZ_GoogleMarkerCustomWindowView::customCallOutView(QZ_CustomCallOutView *callOut, const QString &deviceID,
                                                         int functionID)
{
    // deleteLater waits for the event loop, so this widget and its child callout still exist while
    // the delegate runs.
    hide();
    deleteLater();
    if (mDelegate)
        mDelegate->customCallOutView(callOut, deviceID, functionID);
}
