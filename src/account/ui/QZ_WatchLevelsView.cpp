/*
 * Shows a watch's battery and signal in one row, reading both from the latest data cached in
 * QZ_GlobalData. The constructor builds the widgets once; showLevelsOf then blanks the row and
 * reveals only what the record supports. Each filled part is a child of its grey bar, so hiding
 * the bar hides both. Nothing here listens for new data, so the row changes only when showLevelsOf
 * is called again.
 */
#include "QZ_WatchLevelsView.h"

#include "QZ_AppColors.h"
#include "QZ_GlobalData.h"
#include "QZ_Localizable.h"
#include "QZ_SocketKeys.h"
#include "QZ_SystemConfig.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

namespace {
QLabel *label(QWidget *parent, const QString &objectName)
{
    auto *text = new QLabel(parent);
    text->setObjectName(objectName);
    return text;
}

// A grey bar with a filled part.
QFrame *bar(QWidget *parent, const QString &objectName, const QString &color)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(objectName);
    frame->setStyleSheet(QStringLiteral("background: %1; border-radius: 2px;").arg(color));
    return frame;
}

// The 1-pixel offset centres a fill of kBarWidth (20) in the 22-pixel bar. A width equal to the
// whole bar is clipped at its right edge, and 0 hides the fill.
void fill(QFrame *filled, QFrame *back, int width)
{
    filled->setGeometry(1, 0, width, back->height());
    filled->setVisible(width > 0);
}
} // namespace

QZ_WatchLevelsView::QZ_WatchLevelsView(QWidget *parent) : QWidget(parent)
{
    mPowerTitleLabel = label(this, QStringLiteral("mPowerTitleLabel"));
    mPowerLabel = label(this, QStringLiteral("mPowerLabel"));
    mPowerBackImgview = bar(this, QStringLiteral("mPowerBackImgview"), QStringLiteral("#dcdcdc"));
    mPowerImgview = bar(mPowerBackImgview, QStringLiteral("mPowerImgview"), QStringLiteral("#4cd964"));
    mSignalLabel = label(this, QStringLiteral("mSignalLabel"));
    mSignalBackImgview = bar(this, QStringLiteral("mSignalBackImgview"), QStringLiteral("#dcdcdc"));
    mSignalImgview = bar(mSignalBackImgview, QStringLiteral("mSignalImgview"), QZ_AppColors::kBrandBlue.name());
    for (QFrame *back : {mPowerBackImgview, mSignalBackImgview})
        back->setFixedSize(kBarWidth + 2, 8);
    for (QLabel *text : {mPowerTitleLabel, mPowerLabel, mSignalLabel})
        text->setStyleSheet(QStringLiteral("color: %1;").arg(QZ_AppColors::kBodyText.name()));

    // Only the grey bars join the layout; their filled parts are placed by fill(), relative to the
    // bar.
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget *item : QList<QWidget *>{mPowerTitleLabel, mPowerBackImgview, mPowerLabel, mSignalLabel, mSignalBackImgview})
        layout->addWidget(item);
    layout->addStretch();
}

void QZ_WatchLevelsView::showLevelsOf(const QVariantMap &record, bool adding)
{
    // Blanking comes first because the early returns below must not leave the previous watch's
    // values standing.
    for (QLabel *text : {mPowerTitleLabel, mPowerLabel, mSignalLabel})
        text->clear();
    for (QFrame *frame : {mPowerBackImgview, mSignalBackImgview})
        frame->hide();
    if (adding)
        return;
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    const QString imei = record.value(QZ_SocketKeys::kImei).toString();
    const int power = data->getDeviceLatestPower(imei);
    mPowerTitleLabel->setText(QZ_Localizable::text("电量"));
    mPowerBackImgview->show();
    int filled = 0;
    if (power < 0) {
        mPowerLabel->setText(QStringLiteral("--"));
    } else {
        // A reported 0 is shown as 1%, so "--" stays reserved for negative values.
        const int shown = qMax(power, 1);
        mPowerLabel->setText(QStringLiteral("%1%").arg(shown));
        // The fill moves in steps, not in proportion: 10 leaves the bar empty, 60 gives 12 pixels,
        // 80 gives 20, and anything above 100 takes the whole bar.
        filled = shown < 25 ? 0 : shown < 50 ? 7 : shown < 75 ? 12 : shown <= 100 ? kBarWidth : mPowerBackImgview->width();
    }
    fill(mPowerImgview, mPowerBackImgview, filled);

    const QVariantMap latest = data->getOneDeviceLatestData(imei);
    // Leaving here keeps the battery part visible and the signal part hidden.
    if (!QZ_SystemConfig::shareSystemConfig()->watchHasSignalAndPowerData(record) || imei.isEmpty()
        || !latest.contains(QStringLiteral("signal")))
        return;
    mSignalLabel->setText(QZ_Localizable::text("信号"));
    mSignalBackImgview->show();
    const int level = getSignalLevel(imei);
    // A signal of 45 is level 3 and fills 11 pixels; level 5 fills the whole bar.
    fill(mSignalImgview, mSignalBackImgview,
         level < 1 ? 0 : level == 1 ? 5 : level == 2 ? 8 : level == 3 ? 11 : level == 4 ? 17 : mSignalBackImgview->width());
}

// Each level spans 20 units with the lower bound included: 19 gives 1, 20 gives 2 and 80 gives 5.
// A value that is not a number converts to 0 and so gives 1.
int QZ_WatchLevelsView::getSignalLevel(const QString &imei)
{
    const QVariantMap latest = QZ_GlobalData::shareQZData()->getOneDeviceLatestData(imei);
    if (imei.isEmpty() || !latest.contains(QStringLiteral("signal")))
        return 4;
    const int signal = latest.value(QStringLiteral("signal")).toInt();
    return signal < 20 ? 1 : signal < 40 ? 2 : signal < 60 ? 3 : signal < 80 ? 4 : 5;
}
