#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QZ_BaseViewController;
struct QZ_SecondFamilyPush;

// Closes a second-family screen whose device was taken from this account: on a delete push for
// the device it shows, the screen's navigation is cut back to its root, so that no page of a
// device the guardian no longer has stays open. A screen installs it once, in its set-up.
class QZ_RX27DeletedDeviceGuard : public QObject {
public:
    // The guard lives as the screen's child; shownImei is read when a push arrives, so a screen
    // whose device is given later is still guarded.
    static void install(QZ_BaseViewController *screen, std::function<QString()> shownImei);

private:
    QZ_RX27DeletedDeviceGuard(QZ_BaseViewController *screen, std::function<QString()> shownImei);
    void hear(const QZ_SecondFamilyPush &push);

    QZ_BaseViewController *mScreen_;
    std::function<QString()> mShownImei_;
};
