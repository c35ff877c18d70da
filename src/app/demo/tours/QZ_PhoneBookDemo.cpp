#include "QZ_PhoneBookDemo.h"

#include "QZLib.h"
#include "QZ_AddContactViewController.h"
#include "QZ_BlueBuddyTableViewCell.h"
#include "QZ_BlueBuddyViewController.h"
#include "QZ_ContactTableViewCell.h"
#include "QZ_ContactViewController.h"
#include "QZ_Demo.h"
#include "QZ_GlobalData.h"
#include "QZ_InputBuddyNameView.h"
#include "QZ_NavigationController.h"
#include "QZ_RecycledRowList.h"
#include "QZ_SettingId.h"

#include <QPushButton>
#include <QScrollBar>

namespace {
// Long enough for a query, its reply and the pictures the rows load.
constexpr int kPhoneBookStepMsecs = 1800;
// The p3708's contact with an uploaded photo, in the demo world.
constexpr int kPhotoContactRow = 1;
// Enough strokes of half a list for the longest book the demo world holds.
constexpr int kPhoneBookMaxStrokes = 12;
// How long the finger rests at a stroke's end: the list follows a finger frame by frame.
constexpr int kPhoneBookHoldMsecs = 300;

using QZ_Demo::topOf;

using QZ_Demo::flow;
using QZ_Demo::closeFlow;

QZ_ContactViewController *book()
{
    return topOf<QZ_ContactViewController>(flow());
}

QZ_BlueBuddyViewController *friends()
{
    return topOf<QZ_BlueBuddyViewController>(flow());
}

// Strokes of half the book, up towards its last row (direction -1) or down back to its first
// (1), until it reaches that end. The finger stays a moment at a stroke's end, so the list has
// followed it before it lets go.
QZ_DemoTour strokes(int direction, int left)
{
    QZ_DemoTour tour(QStringLiteral("strokes"));
    QAbstractScrollArea *list = book() ? book()->mContactTableView() : nullptr;
    const QScrollBar *bar = list ? list->verticalScrollBar() : nullptr;
    if (!bar || left == 0 || bar->value() == (direction < 0 ? bar->maximum() : bar->minimum()))
        return tour;
    return tour
        .dragAndHold(QStringLiteral("a stroke of half the book"), [list] { return list->viewport(); },
                     QPoint(0, direction * list->viewport()->height() / 2), kPhoneBookHoldMsecs)
        .then(QStringLiteral("the next stroke"), [direction, left] { return strokes(direction, left - 1); });
}
} // namespace

QZ_DemoTour QZ_PhoneBookDemo::tour(const QZ_DemoStage &stage)
{
    QWidget *window = stage.window;
    return QZ_DemoTour(QStringLiteral("phone book"))
        .settle(kPhoneBookStepMsecs)
        .require(QStringLiteral("a p3708 and a vq71 bound"),
                 [] { return !QZ_Demo::watchOf(QStringLiteral("p3708")).isEmpty() && !QZ_Demo::watchOf(QStringLiteral("vq71")).isEmpty(); })
        .append(QZ_Demo::fromHub(window, QStringLiteral("p3708"), QStringLiteral("the phone book"), kSettingFamilyNumbers))
        .waitFor(QStringLiteral("the book's contacts"),
                 [] { return book() && !book()->isBusy() && book()->cellForRow(kPhotoContactRow); })
        .shoot(QStringLiteral("170-phone-book.png"))
        .then(QStringLiteral("strokes to the book's end"), [] { return strokes(-1, kPhoneBookMaxStrokes); })
        .shoot(QStringLiteral("170-phone-book-end.png"))
        .then(QStringLiteral("strokes back to the book's start"), [] { return strokes(1, kPhoneBookMaxStrokes); })
        .tap(QStringLiteral("the contact with a photo"), [] { return book() ? book()->cellForRow(kPhotoContactRow) : nullptr; })
        .waitFor(QStringLiteral("the contact editor"), [] { return topOf<QZ_AddContactViewController>(flow()) != nullptr; })
        .shoot(QStringLiteral("171-contact-editor-photo.png"))
        .act(QStringLiteral("close the flow"), closeFlow)
        .append(QZ_Demo::fromHub(window, QStringLiteral("vq71"), QStringLiteral("the watch's friends"), kSettingBlueBuddy))
        .waitFor(QStringLiteral("the friends"), [] { return friends() && !friends()->isBusy() && friends()->cellForRow(0); })
        .shoot(QStringLiteral("172-watch-friends.png"))
        .tap(QStringLiteral("the first friend"), [] { return friends()->cellForRow(0); })
        .waitFor(QStringLiteral("the rename pop-up"), [] { return friends()->mInputPopview() && friends()->mInputPopview()->isVisible(); })
        .shoot(QStringLiteral("173-friend-rename.png"))
        .tap(QStringLiteral("\"取消\""), [] { return friends()->mInputPopview() ? friends()->mInputPopview()->cancelButton() : nullptr; })
        .act(QStringLiteral("close the flow"), closeFlow);
}
