/*
 * Drives three library screens in turn and shoots them: a watch's remote listening, the notices,
 * and the pop-up for a watch's number. The steps run after the tour function has returned, so they
 * share one state object through a shared_ptr: one step stores the presented flow, the pop-up, the
 * imei or a row count, and later steps read it back. The list has to reach its end before the row
 * for more can be tapped, and the notices flow has to stay open until the position reached from it
 * has been shot.
 */
#include "QZ_ListeningDemo.h"

#include "QZ_SocketKeys.h"
#include "QZLib.h"
#include "QZ_ArrivalMarkLocationViewController.h"
#include "QZ_Demo.h"
#include "QZ_GlobalData.h"
#include "QZ_Localizable.h"
#include "QZ_MakePhoneCallPopView.h"
#include "QZ_MapTileLayer.h"
#include "QZ_MapView.h"
#include "QZ_NavigationController.h"
#include "QZ_PushMsgTableViewCell.h"
#include "QZ_PushMsgViewController.h"
#include "QZ_RecycledRowList.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>

namespace {
constexpr int kListeningStepMsecs = 1200;
constexpr int kListeningHoldMsecs = 300;
// Bounds the recursion of the strokes, so a list that keeps growing or does not move cannot hold
// the tour for ever.
constexpr int kMostStrokes = 12;

// The QPointers turn null when the screen or the pop-up is deleted, so a later step can test for
// that instead of following a dangling pointer.
struct Notices {
    QString imei;
    QPointer<QZ_NavigationController> flow;
    QPointer<QZ_MakePhoneCallPopView> numberPopup;
    int rowsBeforeMore = 0;

    // The list is the bottom of the flow's stack, so it is still found while a notice's position
    // lies on top of it. Null without a flow, with an empty stack or with another kind of screen
    // there.
    QZ_PushMsgViewController *list() const
    {
        return flow ? qobject_cast<QZ_PushMsgViewController *>(flow->viewControllers().value(0)) : nullptr;
    }
    QZ_RecycledRowList *table() const { return list() ? list()->table() : nullptr; }
    // The "更多" row wholly in view (a notice pushed meanwhile lengthens the list at its top).
    bool moreRowInView() const
    {
        if (!table() || !list()->moreRow())
            return false;
        QWidget *more = list()->moreRow();
        // The row is measured in the viewport's coordinates, since its own position is relative to
        // its parent. In a viewport 600 high, a row 44 high at y 556 just fits; at y 560 it would
        // end at 604 and does not count.
        const QRect shown(more->mapTo(table()->viewport(), QPoint(0, 0)), more->size());
        return table()->viewport()->rect().contains(shown);
    }
};

// Does nothing when the library has no flow, so the step also passes if the screen has already
// gone.
void closeLibraryFlow()
{
    if (QZ_NavigationController *flow = QZLib::shareQZ()->getLibNavi())
        flow->dismissViewController();
}

// The world places its fence notices ("安全区域"): a tap on the first opens where it happened.
QWidget *placedNotice(const Notices &notices)
{
    QZ_PushMsgViewController *list = notices.list();
    // Rows are tried from the top, and one for which cellAt() gives no cell is passed over. Null
    // when no title matches or the list has gone.
    for (int row = 0; list && row < list->numberOfRows(); ++row)
        if (QZ_PushMsgTableViewCell *cell = list->cellAt(row); cell && cell->mTitleLbael()->text() == QStringLiteral("安全区域"))
            return cell;
    return nullptr;
}

// The map must be the flow's top screen, with no tile missing and an address in its label; a shot
// taken before that would show gaps or an empty address line.
bool positionShown(const Notices &notices)
{
    auto *map = notices.flow ? qobject_cast<QZ_ArrivalMarkLocationViewController *>(notices.flow->topViewController()) : nullptr;
    return map && map->isVisible() && map->mapView() && map->mapView()->tileLayer()->missingTileCount() == 0
        && !map->mAddressLabel()->text().isEmpty();
}

// Up to the first page's end with its "更多" row, a finger's stroke of half the list at a time,
// each held a moment as a hand does; the last a little past the end, which settles back there.
QZ_DemoTour strokesToNoticesEnd(const std::shared_ptr<Notices> &notices, int strokesLeft)
{
    // Table and scroll bar are read anew in each call, because the next call is made when its step
    // is reached, after the stroke before it has moved the list. The notices must be on show by
    // then.
    QZ_RecycledRowList *table = notices->table();
    const int stroke = table->viewport()->height() / 2;
    const int toTheEnd = table->verticalScrollBar()->maximum() - table->verticalScrollBar()->value();
    const auto viewport = [notices] { return notices->table()->viewport(); };
    QZ_DemoTour strokes(QStringLiteral("strokes"));
    // With a viewport 600 high and 1000 left to scroll, a stroke is 300 and the limit 450: two
    // strokes leave 700 and then 400, and the last drag covers the rest. The limit of one and a
    // half strokes avoids a tiny last stroke.
    if (strokesLeft > 0 && toTheEnd > stroke + stroke / 2)
        return strokes.dragAndHold(QStringLiteral("the notices up by half"), viewport, QPoint(0, -stroke), kListeningHoldMsecs)
            .then(QStringLiteral("the next stroke"), [notices, strokesLeft] { return strokesToNoticesEnd(notices, strokesLeft - 1); });
    // One fifth of the viewport is added so that the drag passes the end: 400 left in a viewport
    // 600 high gives 520. It also takes whatever is left when the strokes have run out.
    return strokes.dragAndHold(QStringLiteral("the notices up past their end"), viewport,
                               QPoint(0, -(toTheEnd + table->viewport()->height() / 5)), kListeningHoldMsecs);
}

// Finds the button by its localized text, so the lookup follows the app's language. A pop-up that
// has gone gives an empty list and so null.
QWidget *cancelButton(QZ_MakePhoneCallPopView *popup)
{
    const QString cancel = QZ_Localizable::text("取消");
    for (QPushButton *button : popup ? popup->findChildren<QPushButton *>() : QList<QPushButton *>())
        if (button->text() == cancel)
            return button;
    return nullptr;
}
} // namespace

// The order matters: the listening screen is closed before the notices are presented, and the imei
// kept by the first step is needed again for the pop-up at the end.
QZ_DemoTour QZ_ListeningDemo::tour(const QZ_DemoStage &stage)
{
    QWidget *window = stage.window;
    // Held by value in the lambdas, so the state lives as long as the tour's steps do.
    const auto notices = std::make_shared<Notices>();
    return QZ_DemoTour(QStringLiteral("listening"))
        .settle(kListeningStepMsecs)
        .require(QStringLiteral("a bound watch"), [] { return !QZ_GlobalData::shareQZData()->getTotalDeviceArray().isEmpty(); })
        .act(QStringLiteral("open the first watch's remote listening by its function"),
             [window, notices] {
                 // first() needs a non-empty list, which the required bound watch before this step
                 // ensures.
                 const QVariantMap device = QZ_GlobalData::shareQZData()->getTotalDeviceArray().first().toMap();
                 notices->imei = device.value(QZ_SocketKeys::kImei).toString();
                 QZ_GlobalData::shareQZData()->setMCurDeviceInfo(device);
                 QZLib::shareQZ()->gotoModelFunctionWithLastUIWithDeviceInfo(int(QZ_FunctionId::Monitor), window, device);
             })
        .waitFor(QStringLiteral("the listening screen"),
                 [] { return QZLib::shareQZ()->getLibNavi() && QZLib::shareQZ()->getLibNavi()->isPresented(); })
        .shoot(QStringLiteral("56-remote-listening.png"))
        .act(QStringLiteral("close the listening screen"), closeLibraryFlow)
        .act(QStringLiteral("open the notices by their screen"),
             [window, notices] { notices->flow = QZ_Demo::presentNotices(window); })
        .waitFor(QStringLiteral("the first page of notices"), [notices] { return notices->list() && !notices->list()->isReadAll(); })
        .then(QStringLiteral("the drag to the page's end"), [notices] { return strokesToNoticesEnd(notices, kMostStrokes); })
        .waitFor(QStringLiteral("the page's end"), [notices] { return notices->moreRowInView(); })
        .shoot(QStringLiteral("57-notices-first-page.png"))
        .tap(QStringLiteral("the \"更多\" row"),
             [notices] {
                 // Counted as the row is handed over for the tap, before the next page can arrive;
                 // the following wait compares the new row count with it.
                 notices->rowsBeforeMore = notices->list()->numberOfRows();
                 return notices->list()->moreRow();
             })
        .waitFor(QStringLiteral("the next page"), [notices] { return notices->list()->numberOfRows() > notices->rowsBeforeMore; })
        .shoot(QStringLiteral("58-notices-all.png"))
        .tap(QStringLiteral("the first placed notice"), [notices] { return placedNotice(*notices); })
        .waitFor(QStringLiteral("the notice's position with its tiles and address"), [notices] { return positionShown(*notices); })
        .shoot(QStringLiteral("58a-notice-position.png"))
        .act(QStringLiteral("close the notices"),
             [notices] {
                 // The flow may have been closed and deleted by now, in which case the QPointer is
                 // null and the step does nothing.
                 if (notices->flow)
                     notices->flow->dismissViewController();
             })
        .act(QStringLiteral("ask for the first watch's number"),
             [notices] { notices->numberPopup = QZ_MakePhoneCallPopView::customPopViewWithDelegateWithImei(nullptr, notices->imei); })
        .type(QStringLiteral("the watch's number"), [notices] { return notices->numberPopup ? notices->numberPopup->mNumberTF() : nullptr; },
              QStringLiteral("13900000001"))
        .shoot(QStringLiteral("59-watch-number-popup.png"))
        .tap(QStringLiteral("\"取消\" on the pop-up"), [notices] { return cancelButton(notices->numberPopup); });
}
