#pragma once

#include <QHash>
#include <QList>
#include <QPointF>
#include <QWidget>

class QZ_CustomCallOutBtn;
class QZ_CustomCallOutViewDelegate;
class QZ_PopInAnimation;

// The ring of function buttons that opens on a watch's pin: a translucent disc popping in, then
// one round button per function id on its left half, the first id lowest, appearing top first
// 0.27 s after the device id is set and then every 0.07 s. A tapped button closes the ring and
// tells the delegate. The buttons' timers die with the ring. It takes presses only on its disc
// and where its buttons stand (a press on the disc stays with it); elsewhere in its box they
// reach what lies beneath.
class QZ_CustomCallOutView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 200;
    // Room around the ring's frame for the buttons standing out of it (and their pop): the widget
    // is this much larger on every side than the frame it was given.
    static constexpr int kOverhang = 32;
    static constexpr double kFirstDelay = 0.2;
    static constexpr double kButtonStep = 0.07;

    QZ_CustomCallOutView(const QRect &frame, const QList<int> &functionIDs, QWidget *parent = nullptr);

    // The ring's frame (as given) and where its centre is, in the parent's coordinates.
    QRect frame() const { return geometry().adjusted(kOverhang, kOverhang, -kOverhang, -kOverhang); }
    void moveFrameCenterTo(const QPointF &centre);

    // Ids 18 (WiFi correction), 3 (call), 4 (listen) and 8 (voice chat) have images.
    static QString imageNameForFunction(int functionID);
    // The centres of n buttons on the ring of a callout of the width, in function order, each
    // coordinate rounded to single precision.
    static QList<QPointF> buttonCentres(int count, double width);
    // The functions a pin offers: [18, 3, 4, 8] for a watch located by WiFi ("2") with WiFi
    // networks in its latest data, else [3, 4, 8]; voice chat (8) only when that watch has it.
    static QList<int> functionIDsForPin(const QString &pinDeviceID, const QString &pinLocType);

    QList<int> mFunctionArr() const { return mFunctions; }
    double mActionInterval() const { return mInterval; }
    QString mDeviceID() const { return mDevice; }
    // Stores the id and starts the buttons.
    void setMDeviceID(const QString &deviceID);
    void setMDelegate(QZ_CustomCallOutViewDelegate *delegate) { mDelegate_ = delegate; }
    QZ_CustomCallOutViewDelegate *mDelegate() const { return mDelegate_; }
    QList<QZ_CustomCallOutBtn *> buttons() const;

    void btnAction(QZ_CustomCallOutBtn *button);

    // The disc and the squares of the buttons (where they will appear once popped), in the
    // widget's coordinates.
    QRegion hitArea() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void initSubBtn();
    void createBtnWithFrame(const QPointF &centre, int functionID);

    double ringWidth() const { return width() - 2 * kOverhang; }

    QList<int> mFunctions;
    double mInterval = kFirstDelay;
    QString mDevice;
    QZ_CustomCallOutViewDelegate *mDelegate_ = nullptr;
    QZ_PopInAnimation *mPop;
};
