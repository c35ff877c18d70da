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

// The pacing of the tours still written as QObjects with timers of their own (a tour written in
// steps, QZ_DemoTour, is paced by its run): a pause before the next step, a poll until a state
// holds, and one end of the tour that says why when it stopped early. It goes with the last of them.
class QZ_DemoSteps : public QObject {
public:
    static constexpr int kPollMsecs = QZ_DemoTour::kPollMsecs;
    static constexpr int kStepMsecs = QZ_DemoTour::kSettleMsecs;
    static constexpr int kAttempts = QZ_DemoTour::kAttempts;

    QZ_DemoSteps(QString tour, std::function<void()> done, QObject *parent = nullptr);

    // Runs step after a pause, the tour's step pause unless given.
    void later(std::function<void()> step, int msecs = -1);
    // Runs then a step's pause after ready() first holds; stops the tour, naming what, when it
    // never does.
    void waitFor(const QString &what, std::function<bool()> ready, std::function<void()> then,
                 int attempts = kAttempts);
    // Runs then a step's pause after an alert whose text holds the strings-table text of chineseKey
    // is shown; the world's own alerts that come first are answered meanwhile.
    void waitForAlert(const QString &what, const char *chineseKey, std::function<void()> then);
    // Ends the tour once; a reason is printed as the cause of an early stop.
    void finish(const QString &why = QString());
    // Runs before every step that waitFor starts, as dismissing the watch's alerts.
    void setBeforeEachStep(std::function<void()> before) { mBeforeEachStep = std::move(before); }
    void setStepMsecs(int msecs) { mStepMsecs = msecs; }
    // One line to the simulator's control channel; answered with its lines (empty on failure).
    void control(const QString &line, std::function<void(const QStringList &answer)> answered);
    // Taps trigger, chooses "从相册中选择" on the photo sheet it opens and picks the picture file at
    // path in the file dialog; then runs once the dialog has handed it over. sheetShown, when
    // given, runs while the sheet shows (for its screenshot).
    void pickAlbumPicture(QWidget *trigger, const QString &path, std::function<void()> then,
                          std::function<void()> sheetShown = {});

private:
    void waitUntil(const QString &what, std::function<bool()> ready, std::function<void()> then, int attempts,
                   bool beforeEachStep);

    QString mTour;
    std::function<void()> mDone;
    std::function<void()> mBeforeEachStep;
    int mStepMsecs = kStepMsecs;
};

namespace QZ_Demo {
// Types text into a screen's line edit found by its object name.
void type(QWidget *screen, const char *field, const QString &text);
// Presses a button of the newest custom alert with this tag; false when none is shown.
bool answerAlert(int tag, int index);
// Answers every alert shown over the window with its first button: the living world's own alerts
// (a low battery, say) would cover the screens the tour shows.
void dismissAlerts(QWidget *window);
// The title and message an alert shows.
QString alertText(QZ_CustomTitleAlertView *alert);
// The newest alert shown over the window whose text holds the strings-table text of chineseKey.
QZ_CustomTitleAlertView *shownAlert(QWidget *window, const char *chineseKey);
// Answers the alerts the living world raises on its own (a low battery, a fence left, a place
// reached, a strap taken off) and takes them off the screen at once; a tour's own alerts stay.
// The world keeps raising them, so every screenshot answers them first.
void answerWorldAlerts(QWidget *window);
// A child's portrait as a camera would give it: the picture the tours choose from the album.
QImage portraitPicture();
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
// The screen on top of a navigation stack when it is of this kind, else null.
template<class Screen>
Screen *topOf(QZ_NavigationController *navigation)
{
    return navigation ? qobject_cast<Screen *>(navigation->topViewController()) : nullptr;
}
} // namespace QZ_Demo
