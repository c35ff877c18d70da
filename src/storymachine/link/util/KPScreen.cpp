/*
 * Derives the screen type and two scale factors from the key window's size and keeps them in
 * file-wide variables for the layout helpers. The values are taken at the first successful call
 * and do not follow a later change of size, whereas the two rectangle methods measure anew each
 * time.
 */
#include "KPScreen.h"

#include "QZ_KeyWindow.h"

namespace {
int gType = 0;
double gScaleLandscape = 0;
double gScalePortrait = 0;
} // namespace

int KPScreen::getKPScreenType()
{
    // 0 means both "not measured yet" and "no known size", so an unknown size is measured again on
    // each call.
    if (gType != 0)
        return gType;
    const QSize screen = QZ_KeyWindow::screenSize();
    // The match is exact and upright: 1024 x 768 stays type 0.
    if (screen == QSize(320, 480))
        gType = 1;
    else if (screen == QSize(320, 568))
        gType = 2;
    else if (screen == QSize(768, 1024))
        gType = 3;
    return gType;
}

double KPScreen::getKPScaleLandscape()
{
    // A width of 768 gives 2.4. A scale of 0, from a window without size, is not kept and is
    // worked out again next time.
    if (gScaleLandscape <= 0)
        gScaleLandscape = QZ_KeyWindow::screenSize().width() / 320.0;
    return gScaleLandscape;
}

double KPScreen::getKPScalePortrait()
{
    if (gScalePortrait <= 0)
        gScalePortrait = QZ_KeyWindow::screenSize().height() / 480.0;
    return gScalePortrait;
}

double KPScreen::transToKPSize(double value)
{
    // The float 1.1 widened to double lies slightly above 1.1, so 35 gives a little over 38.5 and
    // rounds to 39.
    return getKPScreenType() == 3 ? value * double(1.1f) : value;
}

void KPScreen::initKPInfo()
{
    // Called for their side effect, filling the cached values; the results are dropped.
    getKPScreenType();
    getKPScaleLandscape();
    getKPScalePortrait();
}

QString KPScreen::getAppName()
{
    return getKPScreenType() == 3 ? QStringLiteral("VedeVeve HD") : QStringLiteral("VedeVeve");
}

QString KPScreen::getSplashFileName(const QString &name)
{
    switch (getKPScreenType()) {
    case 3:
        return name + QStringLiteral("_ipad");
    case 2:
        return name + QStringLiteral("_5");
    default:
        return name;
    }
}

QRectF KPScreen::getLandscapeCGRect()
{
    const QSize screen = QZ_KeyWindow::screenSize();
    return QRectF(0, 0, qMax(screen.width(), screen.height()), qMin(screen.width(), screen.height()));
}

QRectF KPScreen::getPortraitCGRect()
{
    const QSize screen = QZ_KeyWindow::screenSize();
    return QRectF(0, 0, qMin(screen.width(), screen.height()), qMax(screen.width(), screen.height()));
}
