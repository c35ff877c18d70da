/*
 * Static helpers whose only lasting state is the pair of permission providers: the setters replace
 * them and the judge methods ask them anew on each call. The share lists are likewise rebuilt on
 * each call from the configuration and the installed applications. Alerts go through QZ_Notifier
 * and text measurement through QZ_BaseViewController. The separator methods create child widgets
 * instead of painting, so a repeated call adds another set of lines to the view.
 */
#include "QZ_CommonViewMethod.h"

#include "QZ_AppColors.h"
#include "QZ_BaseViewController.h"
#include "QZ_DeviceInfo.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_ShareService.h"
#include "QZ_SystemConfig.h"
#include "QZ_TextInputFilter.h"

#include <QLineEdit>
#include <QWidget>

namespace {
// A desktop gives the application the photo folder and the camera without asking.
QZ_CommonViewMethod::StatusProvider &albumStatus()
{
    // Built on first use and empty until a setter fills it.
    static QZ_CommonViewMethod::StatusProvider provider;
    return provider;
}

QZ_CommonViewMethod::StatusProvider &cameraStatus()
{
    static QZ_CommonViewMethod::StatusProvider provider;
    return provider;
}

int statusOf(const QZ_CommonViewMethod::StatusProvider &provider)
{
    // An empty provider counts as Authorized, so handing an empty function to a setter restores
    // the default.
    return provider ? provider() : QZ_CommonViewMethod::Authorized;
}

// The judge methods have a bool parameter of the same name that hides this function, which is why
// they call it with a leading "::".
void showAdvice(const char *message)
{
    QZ_Notifier::showPlainAlert(QZ_Localizable::text(message));
}

const QColor kLightBlue(55, 180, 250);

QWidget *lineView(QWidget *backView, const QRect &geometry, const QColor &color)
{
    auto *view = new QWidget(backView);
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, color);
    view->setPalette(palette);
    view->setGeometry(geometry);
    // A child added to a parent that is already visible stays hidden until it is shown. The parent
    // owns the line and deletes it.
    view->show();
    return view;
}
} // namespace

void QZ_CommonViewMethod::showSimplePopAlertWithParentVC(const QString &message, QWidget *parentVC)
{
    if (!parentVC)
        QZ_Notifier::showPlainAlert(message);
}

void QZ_CommonViewMethod::formatTextFieldWithBorderColor(QWidget *view, const QColor &color)
{
    // A plain QWidget draws the border and background of a style sheet only with this attribute
    // set.
    view->setAttribute(Qt::WA_StyledBackground);
    // The text keeps clear of the rounded border, as a phone's bordered field draws it.
    view->setStyleSheet(QStringLiteral("border: 1px solid %1; border-radius: 4px; padding: 6px 8px; background: white;")
                            .arg(color.name()));
}

void QZ_CommonViewMethod::formatLineView(QWidget *view)
{
    view->setGeometry(view->x(), view->y(), view->width(), 1);
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, QZ_AppColors::kLine);
    view->setPalette(palette);
}

void QZ_CommonViewMethod::drawVerticalSepLineInBackViewWithLineColor(const QRectF &rect, QWidget *backView,
                                                                    const std::optional<QColor> &color)
{
    // The fraction is cut off, so a width of 2.9 gives two lines and a width below 1 gives none.
    const int n = int(rect.width());
    for (int i = 0; i < n; ++i) {
        // With x 99 and width 3 the lines land at 101, 100 and 99, coloured light, brand and light
        // blue when no colour is given.
        const int x = int(rect.x()) + n - 1 - i;
        const QColor fill = color ? *color : (i % 2 == 0 ? kLightBlue : QZ_AppColors::kBrandBlue);
        lineView(backView, QRect(x, int(rect.y()), 1, int(rect.height())), fill);
    }
}

void QZ_CommonViewMethod::drawHorizontalSepLineInBackViewWithLineColor(const QRectF &rect, QWidget *backView,
                                                                      const std::optional<QColor> &color)
{
    const int n = int(rect.height());
    for (int i = 0; i < n; ++i) {
        // The bottom line comes first: y 44 and height 3 give 46, 45 and 44.
        const int y = int(rect.y()) + n - 1 - i;
        const QColor fill = color ? *color : (i % 2 == 0 ? kLightBlue : QZ_AppColors::kBrandBlue);
        lineView(backView, QRect(int(rect.x()), y, int(rect.width()), 1), fill);
    }
}

void QZ_CommonViewMethod::limitInputWithField(int maxLen, QLineEdit *field)
{
    // A negative maxLen means no limit. Text still being composed is left alone, as replacing it
    // would break the input; it is cut only by a later call.
    if (!field || maxLen < 0 || QZ_TextInputFilter::isMarkedTextPending(field))
        return;
    // The text is set only when too long, because setText moves the cursor to the end and emits
    // textChanged. If that signal leads back here, the second pass finds the length within the
    // limit and stops.
    if (field->text().size() > maxLen)
        field->setText(field->text().left(maxLen));
}

QString QZ_CommonViewMethod::getPreferredLanguage()
{
    return QZ_DeviceInfo::preferredLanguage();
}

bool QZ_CommonViewMethod::judgeHasAuthForAlbum(bool showAdvice)
{
    const int status = statusOf(albumStatus());
    if (status == Authorized)
        return true;
    // NotDetermined also ends in false, but without advice, since nothing has been refused yet.
    if (status == Restricted || status == Denied) {
        if (showAdvice)
            ::showAdvice("请在本机的隐私设置中允许\"露维塔\"访问相册");
    }
    return false;
}

bool QZ_CommonViewMethod::judgeHasAuthForCamera(bool showAdvice)
{
    const int status = statusOf(cameraStatus());
    // Unlike the album check, NotDetermined passes here. Whatever remains, including a value
    // outside the enum, is refused with the advice.
    if (status == Authorized || status == NotDetermined)
        return true;
    if (showAdvice)
        ::showAdvice("请在本机的隐私设置中允许\"露维塔\"访问相机");
    return false;
}

void QZ_CommonViewMethod::setAlbumStatusProvider(StatusProvider provider)
{
    albumStatus() = std::move(provider);
}

void QZ_CommonViewMethod::setCameraStatusProvider(StatusProvider provider)
{
    cameraStatus() = std::move(provider);
}

std::optional<QStringList> QZ_CommonViewMethod::getSharePlatformArray()
{
    QZ_SystemConfig *config = QZ_SystemConfig::shareSystemConfig();
    if (config->getUmengAppKey().isEmpty())
        return std::nullopt;
    const QVariantMap keys = config->getOtherSDKAppKey();
    // A key that is missing from the map reads as an empty string, so absent and empty entries
    // count the same.
    const auto present = [&keys](const char *key) { return !keys.value(QLatin1String(key)).toString().isEmpty(); };
    const QZ_ShareService *share = QZ_ShareService::shared();
    QStringList platforms;
    // Both keys and the installed application are needed, and then two entries are added together.
    if (present("um_wxAppSecrect") && present("um_wxAppId") && share->isWXAppInstalled())
        platforms << QStringLiteral("wxsession") << QStringLiteral("wxtimeline");
    if (present("um_qqAppKey") && present("um_qqAppId") && share->isQQInstalled())
        platforms << QStringLiteral("qq") << QStringLiteral("qzone");
    // Added without a key or installation check, so a list that is returned always has at least
    // this entry.
    platforms << QStringLiteral("sina");
    return platforms;
}

QStringList QZ_CommonViewMethod::getSecrectSharePlatformArray()
{
    // No keys are read here, only what is installed, so the result can be an empty list but never
    // nullopt.
    const QZ_ShareService *share = QZ_ShareService::shared();
    QStringList platforms;
    if (share->isWXAppInstalled())
        platforms << QStringLiteral("wxsession");
    if (share->isQQInstalled())
        platforms << QStringLiteral("qq");
    return platforms;
}

QImage QZ_CommonViewMethod::scaleNewRelationImage(const QImage &image)
{
    if (image.isNull())
        return {};
    // The side is the shorter side in pixels, whatever the image's pixel scale, so the square
    // always lies inside the image.
    const int side = qMin(image.width(), image.height());
    // A 300 x 200 image gives side 200 and is cut from (50, 0).
    QImage square = image.copy((image.width() - side) / 2, (image.height() - side) / 2, side, side);
    // copy() carries over the source's pixel ratio; resetting it makes one point equal one pixel.
    square.setDevicePixelRatio(1.0);
    return square;
}

QSizeF QZ_CommonViewMethod::getStringDrawSizeWithFont(const QString &text, const QFont &font)
{
    return QZ_BaseViewController::getStringDrawSizeWithFont(text, font);
}

qreal QZ_CommonViewMethod::getStringDrawHeightWithFontWithShowWidth(const QString &text, const QFont &font,
                                                                    qreal width)
{
    return QZ_BaseViewController::getStringDrawHeightWithFontWithShowWidth(text, font, width);
}
