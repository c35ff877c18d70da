#pragma once

#include "QZ_MMShortcutView.h"
#include "QZ_StoryToy.h"

#include <QObject>
#include <QPointer>

class QAbstractButton;
class QZ_BaseViewController;

// The home tab's story-toy panel: its page (QZ_MMShortcutView, made once and kept while the tab
// rebuilds its pages), the module started once, and the toy's link followed while the tab shows
// and on coming to the front. The page's taps open the partner pages, the guide and the two games,
// starting the module first where they need it; while nobody is logged in they ask for the login.
// The panel is the toy's delegate from the module's start.
class QZ_HomeStoryToyPanel : public QObject, public QZ_StoryToyDelegate {
    Q_OBJECT
public:
    explicit QZ_HomeStoryToyPanel(QObject *parent = nullptr);
    ~QZ_HomeStoryToyPanel() override;

    // The panel's page, made at the frame inside the owner on first use.
    QZ_MMShortcutView *page(const QRect &frame, QWidget *owner);
    QZ_MMShortcutView *mMMFunctionView() const { return mMMFunctionView_; }

    // Starts the module once, where the configuration enables it, and follows the link from then on.
    void initVedeveveSDK();
    bool mHasInitVedeveve() const { return mHasInitVedeveve_; }
    void appWillEnterForegroundNotification();
    // Once the module runs: a story screen that was above the tab let go of the toy's link when it
    // left, so the tab takes it back whenever it shows, and lets go when it hides.
    void tabWillAppear();
    void tabWillDisappear();
    void QZ_MMShortcutView_SelectFunctionIDWithBtn(int functionId, QAbstractButton *button);

    // ---- QZ_StoryToyDelegate ----
    void updateState() override;

signals:
    void loginWanted();
    // A screen to open above the tab: whoever hears it takes the screen.
    void screenWanted(QZ_BaseViewController *screen);

private:
    // The partner's page comes from the deployment; a deployment without it opens nothing.
    void openPartnerPage(const QString &pageName, const QString &title);
    void openStoryScreen(const QString &name);

    QPointer<QZ_MMShortcutView> mMMFunctionView_;
    bool mHasInitVedeveve_ = false;
};
