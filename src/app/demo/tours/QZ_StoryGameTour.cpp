/*
 * Lookups and step chains for tours that play the story toy's games. The lookups search the
 * window's widgets afresh on each call and return null or false when the thing sought isn't
 * showing, so steps can use them both as wait conditions and as tap targets. The two chains frame
 * a game: one enters it from the story panel, the other leaves it from the game-over dialog and
 * waits for the home tab.
 */
#include "QZ_StoryGameTour.h"

#include "BTLECentralManager.h"
#include "BTMachineGameOverView.h"
#include "BTMachineGameViewController.h"
#include "BTPopupDialog.h"
#include "BTWindowHelper.h"
#include "QZ_Localizable.h"
#include "QZ_MainViewController.h"
#include "QZ_ShortcutButton.h"

#include <QPushButton>

namespace {
constexpr int kGameConnectButtonId = 1100;
} // namespace

QZ_ShortcutButton *QZ_StoryGameTour::panelButton(QWidget *window, int id)
{
    auto *tab = window ? window->findChild<QZ_MainViewController *>() : nullptr;
    // The buttons are found by object name: id 1100 gives "function_1100".
    auto *button = tab ? tab->findChild<QZ_ShortcutButton *>(QStringLiteral("function_%1").arg(id)) : nullptr;
    return button && button->isVisible() ? button : nullptr;
}

bool QZ_StoryGameTour::homeFollowsToy(QWidget *window)
{
    // The expected text goes through the same translation table as the key, so the comparison
    // isn't tied to Chinese.
    QZ_ShortcutButton *connect = panelButton(window, kGameConnectButtonId);
    return connect && connect->text() == QZ_Localizable::text("连接成功");
}

BTPopupDialog *QZ_StoryGameTour::shownLinkDialog(QWidget *window)
{
    const QList<BTPopupDialog *> dialogs = window ? window->findChildren<BTPopupDialog *>() : QList<BTPopupDialog *>();
    // Searched from the last found to the first. A dialog that lets touches through is passed over
    // even while visible, as it no longer takes input.
    for (auto dialog = dialogs.crbegin(); dialog != dialogs.crend(); ++dialog)
        if ((*dialog)->isVisible() && !(*dialog)->testAttribute(Qt::WA_TransparentForMouseEvents))
            return *dialog;
    return nullptr;
}

bool QZ_StoryGameTour::linkDialogShown(QWidget *window, bool guide)
{
    BTPopupDialog *dialog = shownLinkDialog(window);
    // The name test must equal the flag, so the false flag accepts any dialog content but the
    // guide picture. Without a dialog the answer is false for both flags.
    return dialog && dialog->btOtherView()
        && (dialog->btOtherView()->objectName() == QLatin1String("BTGuidePicture")) == guide;
}

bool QZ_StoryGameTour::gameOverShown()
{
    return BTWindowHelper::viewWithTag(BTMachineGameOverView::kTag) != nullptr;
}

QWidget *QZ_StoryGameTour::gameOverOk()
{
    QWidget *over = BTWindowHelper::viewWithTag(BTMachineGameOverView::kTag);
    return over ? over->findChild<QPushButton *>(QStringLiteral("btOkButton")) : nullptr;
}

QZ_DemoTour QZ_StoryGameTour::openGame(QWidget *window, int id, const QString &what)
{
    return QZ_DemoTour(what)
        .require(QStringLiteral("the story panel with ") + what + QStringLiteral(", the toy linked"),
                 [window, id] { return panelButton(window, id) && BTLECentralManager::shared()->isConnectBTCanPlay(); })
        .tap(what + QStringLiteral(" on the story panel"), [window, id] { return panelButton(window, id); });
}

QZ_DemoTour QZ_StoryGameTour::backHome(QWidget *window, std::function<BTMachineGameViewController *()> game)
{
    // The callback is asked again at each step and must return null once the game is gone, or the
    // last wait can't end.
    return QZ_DemoTour(QStringLiteral("back home"))
        .tap(QStringLiteral("\"知道了\" on the game-over dialog"), gameOverOk)
        .tap(QStringLiteral("the game's back button"),
             [game]() -> QWidget * { return game() ? game()->backButton() : nullptr; })
        .waitFor(QStringLiteral("the home tab following the toy"),
                 [window, game] { return !game() && homeFollowsToy(window); });
}
