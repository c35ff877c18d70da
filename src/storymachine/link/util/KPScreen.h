#pragma once

#include <QRectF>
#include <QString>

// Layout scaling by the key window's size, as the story module's screens were drawn for:
// type 1 = 320 x 480, 2 = 320 x 568, 3 = 768 x 1024 (a tablet), 0 any other size.
class KPScreen {
public:
    static int getKPScreenType();
    static double getKPScaleLandscape();
    static double transToKPSizeLandscape(double value) { return value * getKPScaleLandscape(); }
    static double getKPScalePortrait();
    static double transToKPSizePortrait(double value) { return value * getKPScalePortrait(); }
    static double transToKPSize(double value);
    // transToKPSize to the nearest whole pixel: a widget's geometry and a font's pixel size are whole,
    // and truncating would make a tablet's 35 (38.5) 38.
    static int transToKPPixels(double value) { return qRound(transToKPSize(value)); }
    // The uLC number of the story requests.
    static int getLC() { return getKPScreenType() == 3 ? 221 : 220; }

    static void initKPInfo();
    static double transToThemeCellSize(double value) { return getKPScreenType() == 3 ? value * 1.5 : value; }
    static int getHomeItemOneLineCnt() { return getKPScreenType() == 3 ? 6 : 3; }
    static int getHomeVideoItemOneLineCnt() { return getKPScreenType() == 3 ? 6 : 3; }
    static int getThemeAlbumItemOneLineCnt() { return 3; }
    static int getOptionMenuButtonOnePageCnt() { return getKPScreenType() == 3 ? 8 : 4; }
    static int getSmallClickBlockOneLineCnt() { return getKPScreenType() == 3 ? 8 : 4; }
    static int getPhotoWallTotal() { return getKPScreenType() == 3 ? 8 : 5; }
    static int getLC_JB() { return getKPScreenType() == 3 ? 223 : 222; }
    static QString getAppName();
    static QString getSplashFileName(const QString &name);
    // The screen with its longer side as width, or as height.
    static QRectF getLandscapeCGRect();
    static QRectF getPortraitCGRect();
};
