/*
 * Fills in the form for choosing the watch's connection, with a note under each option on its cost
 * and reliability; the base class does the rest.
 */
#include "QZ_WatchworkModelViewController.h"

#include "QZ_Localizable.h"
#include "QZ_SocketFeeAlertNet.h"

namespace {
QZ_WatchOptionViewController::Form connectionForm()
{
    // The option values skip 1, but the limit of 2 lets a cached 1 through unclamped, so the base
    // class must cope with a value that has no row. With nothing cached, 0 is selected.
    return {QZ_Localizable::text("手表连接方式"),
            QStringLiteral("qzset_icon_loc.png"),
            QZ_Localizable::text("选择手表连接方式"),
            {{0, QZ_Localizable::text("长连接方式"), QZ_Localizable::text("此方式通过数据通道和手表交互,可以大大节省费用和交互时间!")},
             {2, QZ_Localizable::text("短信+长连接方式"),
              QZ_Localizable::text("此方式以数据通道为主,短信通道作为辅助,可以提高交互成功率,有时可能交互时间较长,并且可能会产生短信费用!")}},
            0,
            2,
            QStringLiteral("connect_mode"),
            QZ_SocketFeeAlertNet::kConnectModeWord,
            QZ_SocketFeeAlertNet::kConnectModePushWord,
            QStringLiteral("CT"),
            &QZ_SocketFeeAlertNet::packetSetTrackerLinkNetMethod};
}
} // namespace

QZ_WatchworkModelViewController::QZ_WatchworkModelViewController(QWidget *parent)
    : QZ_WatchOptionViewController(connectionForm(), parent)
{
}
