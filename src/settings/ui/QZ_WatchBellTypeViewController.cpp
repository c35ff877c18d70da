/*
 * Fills in the form for choosing how the watch alerts its wearer, and leaves display, sending and
 * caching to the base class.
 */
#include "QZ_WatchBellTypeViewController.h"

#include "QZ_Localizable.h"
#include "QZ_SocketFeeAlertNet.h"

namespace {
QZ_WatchOptionViewController::Form ringForm()
{
    // After the options come the default and the upper limit: with nothing cached value 2 is
    // selected, and a cached 7 is read as 3.
    return {QZ_Localizable::text("手表响铃方式"),
            QStringLiteral("qzset_icon_watchbell.png"),
            QZ_Localizable::text("选择手表响铃方式"),
            {{0, QZ_Localizable::text("振动"), {}},
             {1, QZ_Localizable::text("响铃"), {}},
             {2, QZ_Localizable::text("响铃和振动"), {}},
             {3, QZ_Localizable::text("静音"), {}}},
            2,
            3,
            QStringLiteral("ring_mode"),
            QZ_SocketFeeAlertNet::kRingModeWord,
            QZ_SocketFeeAlertNet::kRingModePushWord,
            QStringLiteral("SCR"),
            &QZ_SocketFeeAlertNet::packetSetTrackerRingMethod};
}
} // namespace

QZ_WatchBellTypeViewController::QZ_WatchBellTypeViewController(QWidget *parent) : QZ_WatchOptionViewController(ringForm(), parent) {}
