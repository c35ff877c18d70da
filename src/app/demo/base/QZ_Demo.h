#pragma once

#include "QZ_DemoTour.h"
#include "QZ_NavigationController.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

class QWidget;
class QZ_CustomTitleAlertView;

// What the tours look up on the screens and in the world, and the alerts they answer.
namespace QZ_Demo {
// Answers every alert shown over the window with its first button: the living world's own alerts
// (a low battery, say) would cover the screens the tour shows.
void dismissAlerts(QWidget *window);
// The title and message an alert shows.
QString alertText(QZ_CustomTitleAlertView *alert);
// The newest alert shown over the window whose text holds the strings-table text of chineseKey.
QZ_CustomTitleAlertView *shownAlert(QWidget *window, const char *chineseKey);
QZ_CustomTitleAlertView *shownAlert(QWidget *window, const QString &chineseKey);
// Answers the alerts the living world raises on its own (a low battery, a fence left, a place
// reached, a strap taken off) and takes them off the screen at once; a tour's own alerts stay.
// The world keeps raising them, so every screenshot answers them first.
void answerWorldAlerts(QWidget *window);
// Whether a toast shows over the window, fading ones among them.
bool toastShown(QWidget *window);
// Whether a toast shows over the window wholly faded in (not on its way in or out).
bool toastAtFullStrength(QWidget *window);
// Whether a toast shows on its way out.
bool toastFadingAway(QWidget *window);
// Whether an animation that comes to an end runs over the window (a fade, a slide, a card popping
// in): a picture taken meanwhile shows a frame between two screens. Endless ones do not count.
bool animating(QWidget *window);
// A child's portrait as a camera would give it: the picture the tours choose from the album.
QImage portraitPicture();
// What the demo's guardian writes: in the language the application shows, as its user would.
QString guardianText(const QString &chinese, const QString &english);
// The first bound watch of this product ("vq71", "p3708", ...); empty when none is bound.
QVariantMap watchOf(const QString &productId);
// Steps that choose the file at path in the open dialog a step before raised (the desktop's
// album): its name typed and its open button tapped, as a user does.
QZ_DemoTour fileChosen(const QString &path);
// The row of a setting (kSetting...) in the settings hub on top of the library's flow; null when
// no hub is on top or it has no such row.
QWidget *hubRow(int settingId);
// The back arrow of the screen on top of a navigation stack; null when it has none.
QWidget *backButton(QZ_NavigationController *navigation);
// The guardian's notices ("我的消息") presented over the window in a navigation of their own, as
// the mine tab opens them; null when the screen is not registered.
QZ_NavigationController *presentNotices(QWidget *window);
// The watch's settings hub, opened as its function does, and the row of a setting tapped.
QZ_DemoTour fromHub(QWidget *window, const QString &productId, const QString &what, int settingId);
// The navigation the library's functions open their screens in (a watch's hub, its pages).
QZ_NavigationController *flow();
// That navigation taken off the screen when it is presented.
void closeFlow();
// The screen on top of a navigation stack when it is of this kind, else null.
template<class Screen>
Screen *topOf(QZ_NavigationController *navigation)
{
    return navigation ? qobject_cast<Screen *>(navigation->topViewController()) : nullptr;
}
} // namespace QZ_Demo
