/*
 * Finds things on the live screens for the tours and deals with the alerts and toasts that come
 * and go over them. The lookups search the widget tree afresh on each call and keep no pointers,
 * because screens and dialogs appear and vanish between steps; a miss is mostly told by null,
 * false or an empty map. The functions that return a tour only describe steps: their lambdas do
 * the looking up when a step runs, not when the tour is built. Texts are matched through the
 * strings table where the application shows translated ones, so the tours work in either language.
 */
#include "QZ_Demo.h"

#include "QZ_CustomTitleAlertView.h"
#include "QZ_DemoPointer.h"
#include "QZ_DeviceSettingViewController.h"
#include "QZLib.h"
#include "QZ_SettingMenuTable.h"
#include "QZ_SettingTableViewCell.h"
#include "QZ_DemoReport.h"
#include "QZ_GlobalData.h"
#include "QZ_KeyWindow.h"

#include "QZ_Localizable.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_SimulatorControl.h"
#include "RVZPromptView.h"

#include <QAbstractAnimation>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <algorithm>
#include <utility>

namespace QZ_Demo {
// Any language other than "en" gets the Chinese text.
QString guardianText(const QString &chinese, const QString &english)
{
    return QZ_Localizable::currentLanguage() == QLatin1String("en") ? english : chinese;
}

// Paints from back to front, each shape covering part of the one before, so the order of the
// blocks is part of the picture. The shapes use fixed coordinates meant for a side of 480;
// changing kSide alone would move the background and the corners but not the figure. Nothing is
// random, so each call paints the same portrait.
QImage portraitPicture()
{
    // A boy in a park on a sunny day, taken at arm's length: the light from the upper left, the
    // trees behind him out of focus.
    constexpr int kSide = 480;
    QImage picture(kSide, kSide, QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QLinearGradient sky(0, 0, 0, kSide);
    sky.setColorAt(0, QColor(150, 196, 232));
    // The stops at 0.45 and 0.55 lie close together and make a soft horizon between y 216 and y
    // 264.
    sky.setColorAt(0.45, QColor(196, 224, 236));
    sky.setColorAt(0.55, QColor(112, 158, 92));
    sky.setColorAt(1, QColor(72, 118, 60));
    // A new QImage has uninitialised pixels, so this fill of the whole area has to come before the
    // shapes.
    painter.fillRect(picture.rect(), sky);
    // The foliage behind, blurred: soft discs of greens and sunlit yellow-greens.
    const struct { int x, y, r; QColor colour; } leaves[] = {
        {40, 170, 90, QColor(86, 140, 70)},   {150, 120, 70, QColor(120, 168, 84)}, {430, 150, 100, QColor(78, 128, 64)},
        {330, 90, 60, QColor(140, 184, 96)},  {20, 330, 80, QColor(98, 150, 74)},   {460, 320, 90, QColor(92, 142, 70)},
        {250, 60, 40, QColor(170, 200, 120)}, {400, 40, 50, QColor(160, 196, 112)}, {90, 60, 45, QColor(176, 206, 128)}};
    for (const auto &leaf : leaves) {
        QRadialGradient blur(leaf.x, leaf.y, leaf.r);
        blur.setColorAt(0, leaf.colour);
        // The rim keeps the leaf's own hue with alpha 0, so the disc melts into what lies behind
        // it without a visible edge.
        QColor edge = leaf.colour;
        edge.setAlpha(0);
        blur.setColorAt(1, edge);
        painter.setBrush(blur);
        painter.drawEllipse(QPoint(leaf.x, leaf.y), leaf.r, leaf.r);
    }
    // His T-shirt and shoulders.
    QLinearGradient shirt(0, 360, 0, kSide);
    shirt.setColorAt(0, QColor(226, 78, 60));
    shirt.setColorAt(1, QColor(170, 44, 36));
    painter.setBrush(shirt);
    QPainterPath body;
    body.moveTo(70, kSide);
    body.cubicTo(80, 400, 150, 372, 240, 368);
    body.cubicTo(330, 372, 400, 400, 410, kSide);
    body.closeSubpath();
    painter.drawPath(body);
    // The neck in the face's shadow.
    painter.setBrush(QColor(214, 160, 124));
    painter.drawRoundedRect(QRect(205, 300, 70, 80), 20, 20);
    painter.setBrush(QColor(246, 244, 240));
    // Qt counts these angles in sixteenths of a degree, counter-clockwise from three o'clock. From
    // 180 over another 180 degrees is the lower half of the ellipse: the collar.
    painter.drawChord(QRect(196, 350, 88, 44), 180 * 16, 180 * 16);
    // The face, lit from the upper left.
    QRadialGradient skin(215, 215, 150);
    skin.setColorAt(0, QColor(252, 218, 188));
    skin.setColorAt(0.7, QColor(236, 188, 152));
    skin.setColorAt(1, QColor(208, 152, 118));
    painter.setBrush(skin);
    painter.drawEllipse(QRect(150, 130, 180, 205));
    painter.setBrush(QColor(230, 176, 140));
    painter.drawEllipse(QRect(138, 215, 26, 44));
    painter.drawEllipse(QRect(316, 215, 26, 44));
    // Short black hair with a sheen.
    QLinearGradient hair(160, 100, 320, 200);
    hair.setColorAt(0, QColor(58, 46, 40));
    hair.setColorAt(0.4, QColor(30, 24, 22));
    hair.setColorAt(1, QColor(18, 14, 14));
    painter.setBrush(hair);
    QPainterPath fringe;
    fringe.moveTo(146, 230);
    fringe.cubicTo(130, 110, 220, 88, 262, 96);
    fringe.cubicTo(330, 104, 356, 160, 334, 232);
    fringe.cubicTo(322, 190, 300, 170, 270, 176);
    fringe.cubicTo(240, 186, 200, 170, 184, 160);
    fringe.cubicTo(170, 176, 158, 200, 146, 230);
    painter.drawPath(fringe);
    // Eyes, brows, nose and a smile.
    painter.setBrush(QColor(40, 30, 26));
    painter.drawEllipse(QRect(192, 232, 22, 16));
    painter.drawEllipse(QRect(266, 232, 22, 16));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRect(199, 235, 6, 5));
    painter.drawEllipse(QRect(273, 235, 6, 5));
    painter.setPen(QPen(QColor(52, 40, 34), 5, Qt::SolidLine, Qt::RoundCap));
    // From 30 to 150 degrees is the top of the ellipse, which arches the brow; the mouth below
    // runs from 200 to 340 degrees, along the bottom, and so curves into a smile.
    painter.drawArc(QRect(186, 214, 36, 16), 30 * 16, 120 * 16);
    painter.drawArc(QRect(258, 214, 36, 16), 30 * 16, 120 * 16);
    painter.setPen(QPen(QColor(200, 140, 110), 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawArc(QRect(230, 250, 20, 30), 200 * 16, 140 * 16);
    painter.setPen(QPen(QColor(176, 72, 64), 5, Qt::SolidLine, Qt::RoundCap));
    painter.drawArc(QRect(212, 270, 56, 30), 200 * 16, 140 * 16);
    painter.setPen(Qt::NoPen);
    for (const QPoint cheek : {QPoint(188, 274), QPoint(292, 274)}) {
        QRadialGradient blush(cheek, 22);
        blush.setColorAt(0, QColor(240, 140, 130, 110));
        blush.setColorAt(1, QColor(240, 140, 130, 0));
        painter.setBrush(blush);
        painter.drawEllipse(cheek, 22, 22);
    }
    // A lens's fall-off at the corners.
    QRadialGradient vignette(kSide / 2, kSide / 2, kSide * 0.75);
    // The radius is 360, so the darkening starts 216 pixels from the centre. The middle of a side,
    // at 240, is hardly touched, while a corner, at about 339, gets most of the shade.
    vignette.setColorAt(0.6, QColor(0, 0, 0, 0));
    vignette.setColorAt(1, QColor(0, 0, 0, 90));
    painter.setBrush(vignette);
    painter.drawRect(picture.rect());
    return picture;
}

// Joins the labels at any depth under the alert, hidden ones too, one to a line. Button captions
// are not among them unless a button draws its caption with a label.
QString alertText(QZ_CustomTitleAlertView *alert)
{
    QStringList texts;
    for (const QLabel *label : alert->findChildren<QLabel *>())
        texts << label->text();
    return texts.join(QLatin1Char('\n'));
}

QZ_CustomTitleAlertView *shownAlert(QWidget *window, const char *chineseKey)
{
    return shownAlert(window, QString::fromUtf8(chineseKey));
}

// The key is translated first and split afterwards, so the filler is cut out of the text in the
// language shown. " 迟到" is what remains of "%1 迟到", and it matches whatever name stands before it.
// The key must leave some words: without any, every visible alert would match.
QZ_CustomTitleAlertView *shownAlert(QWidget *window, const QString &chineseKey)
{
    if (!window)
        return nullptr;
    // A key with a filler ("%1 迟到") matches by the words around it.
    const QStringList wanted = QZ_Localizable::text(chineseKey).split(QStringLiteral("%1"), Qt::SkipEmptyParts);
    const auto alerts = window->findChildren<QZ_CustomTitleAlertView *>();
    // Children are listed in stacking order, the latest added or raised last, so the search runs
    // backwards to meet the topmost alert first.
    for (auto it = alerts.crbegin(); it != alerts.crend(); ++it) {
        const QString text = alertText(*it);
        if ((*it)->isVisible() && std::all_of(wanted.cbegin(), wanted.cend(), [&text](const QString &part) { return text.contains(part); }))
            return *it;
    }
    return nullptr;
}

// Picks alerts by their words alone, so a tour's own alert that holds one of these texts is
// answered as well. A step whose point is such an alert must not call this first.
void answerWorldAlerts(QWidget *window)
{
    if (!window)
        return;
    // The strings-table texts of the app's own alarms, and the words of the simulator's fence alarm.
    static const char *const kWorldTexts[] = {"的手表电量低于10", "的手表电量低于20", "不在区域内", "到达了", "的手表脱落了"};
    static const char *const kFenceWords[] = {"进入了", "离开了"};
    // Answering one presents the next queued alert: until none of the world's is left.
    for (int round = 0; round < 8; ++round) {
        // Each round works on a fresh list, since an answer may bring up an alert that the
        // previous list lacks. The limit of eight rounds keeps a world that goes on raising alerts
        // from holding the tour here.
        bool answered = false;
        for (QZ_CustomTitleAlertView *alert : window->findChildren<QZ_CustomTitleAlertView *>()) {
            if (!alert->isVisible() || alert->buttons().isEmpty())
                continue;
            const QString text = alertText(alert);
            // The two tables are compared differently: the first holds keys that go through the
            // strings table, the second holds words compared as they stand, in whichever language
            // the application runs.
            const bool fromTheWorld =
                std::any_of(std::begin(kWorldTexts), std::end(kWorldTexts),
                            [&text](const char *key) { return text.contains(QZ_Localizable::text(key)); })
                || std::any_of(std::begin(kFenceWords), std::end(kFenceWords),
                               [&text](const char *word) { return text.contains(QString::fromUtf8(word)); });
            if (!fromTheWorld)
                continue;
            alert->buttons().first()->click();
            // The qualified name calls QWidget's own setVisible directly, past any override in the
            // alert's class.
            alert->QWidget::setVisible(false); // its fade would still show in the next picture
            answered = true;
        }
        if (!answered)
            return;
        // Delivers what the answers have posted, so the next round sees its effects without a
        // return to the event loop.
        QCoreApplication::sendPostedEvents();
    }
}

bool toastShown(QWidget *window)
{
    if (!window)
        return false;
    const auto toasts = window->findChildren<RVZPromptView *>();
    return std::any_of(toasts.cbegin(), toasts.cend(), [](const RVZPromptView *toast) { return toast->isVisible(); });
}

// A toast without an opacity effect has nothing to fade and counts as fully shown as soon as it is
// visible.
bool toastAtFullStrength(QWidget *window)
{
    if (!window)
        return false;
    const auto toasts = window->findChildren<RVZPromptView *>();
    return std::any_of(toasts.cbegin(), toasts.cend(), [](const RVZPromptView *toast) {
        const auto *fade = qobject_cast<const QGraphicsOpacityEffect *>(toast->graphicsEffect());
        return toast->isVisible() && (!fade || qFuzzyCompare(fade->opacity(), 1.0));
    });
}

bool toastFadingAway(QWidget *window)
{
    if (!window)
        return false;
    const auto toasts = window->findChildren<RVZPromptView *>();
    return std::any_of(toasts.cbegin(), toasts.cend(), [](const RVZPromptView *toast) {
        const auto fades = toast->findChildren<QPropertyAnimation *>();
        return toast->isVisible() && std::any_of(fades.cbegin(), fades.cend(), [](const QPropertyAnimation *fade) {
                   // The direction is read from the end value: a fade from 0 to 1 is on its way in
                   // and does not count, one that ends at 0 does. The animation has to be a child
                   // of the toast, at any depth, to be found.
                   return fade->state() == QAbstractAnimation::Running && fade->endValue().toDouble() < 1.0;
               });
    });
}

bool animating(QWidget *window)
{
    if (!window)
        return false;
    // Endless ones (a spinner's turn) never end; the rest are found wherever their owner hangs
    // them: on the widget, its opacity effect or a screen object.
    const auto animations = window->findChildren<QAbstractAnimation *>();
    // Qt marks an endless animation with a loop count of -1, so testing for 0 or more keeps the
    // ones that finish by themselves.
    return std::any_of(animations.cbegin(), animations.cend(), [](const QAbstractAnimation *animation) {
        return animation->state() == QAbstractAnimation::Running && animation->loopCount() >= 0;
    });
}

// Unlike answerWorldAlerts it asks nothing about the text, so a tour's own alerts are answered
// too. It repeats until a pass finds nothing new to click.
void dismissAlerts(QWidget *window)
{
    if (!window)
        return;
    // An answer can bring up the next alert at once (a queued world alert): those are answered too.
    QSet<QZ_CustomTitleAlertView *> answered;
    // An answered alert may stay visible while it fades. The set keeps it from being clicked
    // again, which would both repeat its answer and keep this loop going.
    for (bool more = true; more;) {
        more = false;
        for (QZ_CustomTitleAlertView *alert : window->findChildren<QZ_CustomTitleAlertView *>()) {
            if (alert->isVisible() && !alert->buttons().isEmpty() && !answered.contains(alert)) {
                answered.insert(alert);
                alert->buttons().first()->click();
                more = true;
            }
        }
    }
}

// The order matters: the typing step uses the dialog without a null check and relies on the wait
// before it.
QZ_DemoTour fileChosen(const QString &path)
{
    const auto dialog = []() -> QFileDialog * {
        for (QFileDialog *open : QZ_KeyWindow::window()->findChildren<QFileDialog *>())
            if (open->isVisible())
                return open;
        return nullptr;
    };
    // The button box and the name field are found by the object names of Qt's own widget dialog; a
    // native system dialog has no such children.
    const auto openButton = [dialog]() -> QWidget * {
        auto *buttons = dialog() ? dialog()->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox")) : nullptr;
        return buttons ? buttons->button(QDialogButtonBox::Open) : nullptr;
    };
    return QZ_DemoTour(QStringLiteral("a file chosen"))
        .waitFor(QStringLiteral("the open dialog"), [dialog] { return dialog() != nullptr; })
        .type(QStringLiteral("the file's path"),
              [dialog] { return dialog()->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")); }, path)
        .tap(QStringLiteral("the dialog's open button"), openButton)
        // The first tap may only close the list of names the field offers as it is typed in.
        .then(QStringLiteral("the open button again where the tap closed the list"),
              [dialog, openButton] {
                  // Decided when the step runs: if the first tap closed the dialog, the tour
                  // returned has no steps and nothing is tapped twice.
                  QZ_DemoTour again(QStringLiteral("again"));
                  if (dialog())
                      again.tap(QStringLiteral("the dialog's open button again"), openButton);
                  return again;
              })
        .waitFor(QStringLiteral("the open dialog gone"), [dialog] { return dialog() == nullptr; });
}

// The menu lists setting ids by section, and the position of an id is the position of its cell.
// With {{3, 7}, {9}}, id 9 gives section 1, row 0. An id that occurs twice yields its first place.
QWidget *hubRow(int settingId)
{
    auto *hub = topOf<QZ_DeviceSettingViewController>(QZLib::shareQZ()->getLibNavi());
    const QList<QList<int>> menu = hub ? hub->mFunctionIDArr() : QList<QList<int>>();
    for (int section = 0; section < menu.size(); ++section)
        if (const qsizetype row = menu.at(section).indexOf(settingId); row >= 0)
            return hub->mSettingTableview()->cellForRowAtIndexPath(section, int(row));
    return nullptr;
}

QWidget *backButton(QZ_NavigationController *navigation)
{
    QZ_BaseViewController *top = navigation ? navigation->topViewController() : nullptr;
    // The bar holds the arrow inside an item of its own width.
    for (QWidget *item : top ? top->leftBarItems() : QList<QWidget *>()) {
        // The item may be the arrow itself or only its holder, so both are tried.
        if (item->objectName() == QLatin1String("naviBackBtn"))
            return item;
        if (auto *back = item->findChild<QPushButton *>(QStringLiteral("naviBackBtn")))
            return back;
    }
    return nullptr;
}

QZ_NavigationController *presentNotices(QWidget *window)
{
    QZ_BaseViewController *list = QZ_ScreenFactoryTable::shared().createNamedScreen(QStringLiteral("QZ_PushMsgViewController"));
    // Checked before the navigation is made, so a failed lookup presents nothing.
    if (!list)
        return nullptr;
    auto *notices = new QZ_NavigationController(list);
    notices->presentIn(window);
    return notices;
}

QZ_DemoTour fromHub(QWidget *window, const QString &productId, const QString &what, int settingId)
{
    return QZ_DemoTour(what)
        .act(QStringLiteral("open the %1's settings hub").arg(productId),
             [window, productId] {
                 const QVariantMap watch = QZ_Demo::watchOf(productId);
                 // The current watch is set before the hub opens, so both the shared state and the
                 // call name the same watch.
                 QZ_GlobalData::shareQZData()->setMCurDeviceInfo(watch);
                 QZLib::shareQZ()->gotoModelFunctionWithLastUIWithDeviceInfo(int(QZ_FunctionId::Settings), window, watch);
             })
        .tap(QStringLiteral("the hub's row of ") + what, [settingId] { return QZ_Demo::hubRow(settingId); });
}

QZ_NavigationController *flow()
{
    return QZLib::shareQZ()->getLibNavi();
}

// Does nothing when the flow is absent or not presented, so it can be called at any point.
void closeFlow()
{
    if (QZ_NavigationController *shown = flow(); shown && shown->isPresented())
        shown->dismissViewController();
}

// Ignores case, so "VQ71" finds "vq71"; with several watches of one product the first in the array
// wins.
QVariantMap watchOf(const QString &productId)
{
    for (const QVariant &entry : QZ_GlobalData::shareQZData()->getTotalDeviceArray())
        if (entry.toMap().value(QStringLiteral("productId")).toString().compare(productId, Qt::CaseInsensitive) == 0)
            return entry.toMap();
    return {};
}

} // namespace QZ_Demo
