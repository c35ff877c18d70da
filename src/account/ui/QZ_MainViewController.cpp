#include "QZ_MainViewController.h"

#include "QZLib.h"
#include "QZ_GlobalData.h"
#include "QZ_Localizable.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

QZ_MainViewController::QZ_MainViewController(QWidget *parent) : QZ_BaseViewController(parent)
{
    setObjectName(QStringLiteral("QZ_MainViewController"));
}

void QZ_MainViewController::viewDidLoad()
{
    QZ_BaseViewController::viewDidLoad();
    setTitle(QZ_Localizable::text("首页"));
    setNaviItemLeftNull();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    mStatusLabel = new QLabel(this);
    mStatusLabel->setObjectName(QStringLiteral("mStatusLabel"));
    mStatusLabel->setWordWrap(true);
    mWatchList = new QListWidget(this);
    mWatchList->setObjectName(QStringLiteral("mWatchList"));
    mLoginBtn = new QPushButton(QZ_Localizable::text("登录"), this);
    mLoginBtn->setObjectName(QStringLiteral("mLoginBtn"));
    layout->addWidget(mStatusLabel);
    layout->addWidget(mWatchList, 1);
    layout->addWidget(mLoginBtn);
    connect(mLoginBtn, &QPushButton::clicked, this, [this] { QZLib::shareQZ()->gotoLoginWithLastUI(window()); });
    QZ_NotificationCenter::defaultCenter()->addObserver(this, QStringLiteral("QZ_SocketLogout"),
                                                        [this](const QZ_Notification &) { reloadWatches(); });
}

void QZ_MainViewController::viewWillAppear()
{
    reloadWatches();
}

void QZ_MainViewController::socketReadDataCallback(const QZ_Notification &notification)
{
    Q_UNUSED(notification);
    reloadWatches();
}

void QZ_MainViewController::reloadWatches()
{
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    mLoginBtn->setVisible(!data->mLoginSuccess);
    mWatchList->clear();
    if (!data->mLoginSuccess) {
        mStatusLabel->setText(QZ_Localizable::text("未登录"));
        return;
    }
    const QVariantList watches = QZLib::shareQZ()->getWatchList();
    mStatusLabel->setText(QStringLiteral("%1 · %2").arg(data->mUserNameStr).arg(watches.size()));
    for (const QVariant &entry : watches) {
        const QVariantMap watch = entry.toMap();
        const QString imei = watch.value(QStringLiteral("imei")).toString();
        const QVariantMap latest = data->getOneDeviceLatestData(imei);
        const QVariantMap loc = latest.value(QStringLiteral("loc")).toMap();
        QString line = watch.value(QStringLiteral("wearName")).toString() + QStringLiteral("  ") + imei;
        if (!loc.isEmpty()) {
            line += QStringLiteral("\n%1, %2").arg(loc.value(QStringLiteral("lat")).toDouble(), 0, 'f', 5)
                        .arg(loc.value(QStringLiteral("lon")).toDouble(), 0, 'f', 5);
            const QString address = loc.value(QStringLiteral("address")).toString();
            if (!address.isEmpty())
                line += QStringLiteral("  ") + address;
        }
        mWatchList->addItem(line);
    }
}
