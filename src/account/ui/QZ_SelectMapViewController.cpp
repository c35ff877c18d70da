/*
 * Puts two map choices on fixed rows of a white screen and acts on a tap. Labels, dividers and
 * option buttons go through place(), which also records them in mRows, so that resizeEvent() can
 * stretch them again when the width changes. The check mark stays out of mRows: it keeps its own
 * size and takes its position from the chosen button, so it has to be moved after the rows.
 * btnAction() stores a new type, restarts what depends on it, and leaves after a delay under a
 * busy indicator whose handle is mNetHud.
 */
#include "QZ_SelectMapViewController.h"

#include "QZLib.h"
#include "QZ_AppColors.h"
#include "QZ_LayoutIntent.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_SystemConfig.h"
#include "QZ_Timing.h"
#include "QZ_ViewStyle.h"

#include <QLabel>
#include <QPushButton>

namespace {
constexpr int kLeft = 20;
// Equals the distance between the dividers: 40 + 71 = 111 and 111 + 71 = 182, so the two buttons
// fill their rows without overlapping.
constexpr int kOptionHeight = 71;
constexpr int kCheckWidth = 13;
constexpr int kCheckHeight = 10;
} // namespace

QZ_SelectMapViewController::QZ_SelectMapViewController(QWidget *parent) : QZ_BaseViewController(parent)
{
    setObjectName(QStringLiteral("QZ_SelectMapViewController"));
}

QZ_SelectMapViewController::~QZ_SelectMapViewController()
{
    // The indicator belongs to a shared notifier, not to this widget, so its handle is given back
    // when the screen goes early.
    hideNetHud();
}

void QZ_SelectMapViewController::hideNetHud()
{
    // A handle of 0 means no indicator. Resetting it below lets the timer, btnAction() and the
    // destructor all call this in whatever order they come.
    if (mNetHud)
        QZ_Notifier::instance().hideBusy(mNetHud);
    mNetHud = 0;
}

void QZ_SelectMapViewController::viewDidLoad()
{
    QZ_BaseViewController::viewDidLoad();
    createNaviBackBtn();
    setTitle(QZ_Localizable::text("选择地图类型"));
    setAutoFillBackground(true);
    QPalette ground = palette();
    ground.setColor(QPalette::Window, Qt::white);
    setPalette(ground);
    initViewElements();
}

void QZ_SelectMapViewController::place(QWidget *element, int y, int height)
{
    // Left edge and width are not recorded, since they follow from the current width: 320 gives
    // 320 - 40 = 280. A width under 40 gives 0, not a negative size.
    mRows.append({element, y, height});
    element->setGeometry(kLeft, y, qMax(0, width() - 2 * kLeft), height);
}

void QZ_SelectMapViewController::addLabel(const QString &text, int y, int points, const QColor &color)
{
    auto *label = new QLabel(text, this);
    label->setFont(QZ_ViewStyle::systemFont(points));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
    place(label, y, 20);
}

void QZ_SelectMapViewController::addDivider(int y)
{
    auto *line = new QWidget(this);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(QZ_AppColors::kLine.name()));
    place(line, y, 1);
}

void QZ_SelectMapViewController::resizeEvent(QResizeEvent *event)
{
    QZ_BaseViewController::resizeEvent(event);
    for (const Row &row : std::as_const(mRows))
        row.element->setGeometry(kLeft, row.y, qMax(0, width() - 2 * kLeft), row.height);
    // A resize can arrive before viewDidLoad() has made the mark. The call comes after the loop
    // because it reads the button's new geometry.
    if (mCheckedImgview_)
        placeCheckMark();
}

void QZ_SelectMapViewController::initViewElements()
{
    addLabel(QZ_Localizable::text("请选择可用的地图类型"), 10, 16, QZ_AppColors::kBodyText);
    addDivider(40);
    addLabel(QZ_Localizable::text("高德地图"), 51, 14, QZ_AppColors::kSecondaryText);
    addLabel(QZ_Localizable::text("建议在中国境内时使用该地图类型"), 81, 12, QZ_AppColors::kCellText);
    addDivider(111);
    addLabel(QZ_Localizable::text("谷歌地图"), 122, 14, QZ_AppColors::kSecondaryText);
    addLabel(QZ_Localizable::text("建议在中国境外时使用该地图类型"), 152, 12, QZ_AppColors::kCellText);
    addDivider(182);

    // The buttons are made after the labels and so lie above them; being transparent, they let the
    // text show while taking the clicks for the whole row.
    const auto option = [this](int mapType, int y) {
        auto *button = new QPushButton(this);
        button->setObjectName(QStringLiteral("mapOption%1").arg(mapType));
        button->setFlat(true);
        button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
        place(button, y, kOptionHeight);
        connect(button, &QPushButton::clicked, this, [this, mapType] { btnAction(mapType); });
        return button;
    };
    mAMapBtn = option(QZ_SystemConfig::kMapTypeAMap, 40);
    mGoogleBtn = option(QZ_SystemConfig::kMapTypeGoogle, 111);

    mCheckedImgview_ = new QLabel(this);
    mCheckedImgview_->setObjectName(QStringLiteral("mCheckedImgview"));
    mCheckedImgview_->setProperty(QZ_LayoutIntent::kOverlayProperty, true); // the mark on the chosen option
    mCheckedImgview_->setScaledContents(true);
    mCheckedImgview_->setPixmap(QZ_ViewStyle::image(QStringLiteral("qzset_checked.png")));
    mCheckedImgview_->resize(kCheckWidth, kCheckHeight);
    mCheckedType = QZ_SystemConfig::shareSystemConfig()->mapType();
    placeCheckMark();
}

QPushButton *QZ_SelectMapViewController::optionButton(int mapType) const
{
    // Any type other than AMap falls to the Google button, so an unexpected stored value still has
    // a place for the mark.
    return mapType == QZ_SystemConfig::kMapTypeAMap ? mAMapBtn : mGoogleBtn;
}

void QZ_SelectMapViewController::placeCheckMark()
{
    // With a width of 320 the AMap button is at x 20, y 40, 280 by 71, so the mark goes to x = 20
    // + 280 - 10 = 290 and y = 40 + 35 - 5 = 70.
    const QRect button = optionButton(mCheckedType)->geometry();
    // 10 points in from the button's right edge, its top 5 points above the button's middle.
    mCheckedImgview_->move(button.x() + button.width() - 10, button.y() + button.height() / 2 - 5);
    mCheckedImgview_->raise();
}

void QZ_SelectMapViewController::btnAction(int mapType)
{
    QZ_SystemConfig *config = QZ_SystemConfig::shareSystemConfig();
    // Choosing the type already saved just goes back, without a reset or a new login.
    if (mapType == config->getSavedMapType()) {
        naviBackBtnAction();
        return;
    }
    // Stored before the reset, so that whatever the reset reads back is the new type.
    config->saveMapType(mapType);
    QZLib::shareQZ()->resetAndRelogin();
    // A tap on the other row while the indicator is up would overwrite its handle, so the earlier
    // one is released first.
    hideNetHud();
    mNetHud = QZ_Notifier::instance().showBusy(QString(), kBackDelayMsecs);
    QZ_Timing::singleShot(kBackDelayMsecs, this, [this] {
        hideNetHud();
        naviBackBtnAction();
    });
    mCheckedType = mapType;
    placeCheckMark();
}
