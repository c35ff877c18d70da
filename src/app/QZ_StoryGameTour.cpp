/*
 * Looks up widgets of the story toy's screens by object name or tag and checks each lookup, so a
 * missing window, tab or dialog gives null, false or no tap.
 */
#include "QZ_StoryGameTour.h"

#include "BTMachineGameOverView.h"
#include "BTWindowHelper.h"
#include "QZ_DemoPointer.h"
#include "QZ_Localizable.h"
#include "QZ_MainViewController.h"
#include "QZ_ShortcutButton.h"

#include <QPushButton>

namespace {
constexpr int kConnectButtonId = 1100;
} // namespace

QZ_ShortcutButton *QZ_StoryGameTour::panelButton(QWidget *window, int id)
{
    auto *tab = window ? window->findChild<QZ_MainViewController *>() : nullptr;
    auto *button = tab ? tab->findChild<QZ_ShortcutButton *>(QStringLiteral("function_%1").arg(id)) : nullptr;
    // isVisible() is also false when a parent is hidden, so a button on a hidden tab counts as
    // absent, which homeFollowsToy() builds on.
    return button && button->isVisible() ? button : nullptr;
}

bool QZ_StoryGameTour::homeFollowsToy(QWidget *window)
{
    QZ_ShortcutButton *connect = panelButton(window, kConnectButtonId);
    return connect && connect->text() == QZ_Localizable::text(QStringLiteral("连接成功"));
}

void QZ_StoryGameTour::closeGameOver()
{
    if (QWidget *over = BTWindowHelper::viewWithTag(BTMachineGameOverView::kTag))
        if (auto *ok = over->findChild<QPushButton *>(QStringLiteral("btOkButton")))
            QZ_DemoPointer::tap(ok);
}
