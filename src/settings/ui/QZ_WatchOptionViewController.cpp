/*
 * Shows a form's options as rows and sends the marked one to the selected watch. A tap changes
 * only mValue and the marks; save() notes the entry and its watch, raises a busy indicator and
 * sends. The reply handler set up in viewDidLoad() then writes the noted entry to the cache and
 * leaves the screen, or goes back to the cached value on a refusal. The pending entry and its
 * watch are set together and cleared together, and they tie a reply to the save before it.
 */
#include "QZ_WatchOptionViewController.h"

#include "QZ_AnalyticsService.h"
#include "QZ_AppColors.h"
#include "QZ_GlobalData.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketKeys.h"
#include "QZ_Timing.h"
#include "QZ_ViewStyle.h"
#include "QZ_WearerKey.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

QZ_WatchOptionViewController::QZ_WatchOptionViewController(Form form, QWidget *parent)
    : QZ_BaseViewController(parent), mForm(std::move(form))
{
}

QZ_WatchOptionViewController::~QZ_WatchOptionViewController()
{
    // The indicator is held by the shared notifier, not by this widget, so it would not go away
    // just because the screen is destroyed.
    hideNetHud();
}

QString QZ_WatchOptionViewController::selectedImei() const
{
    return QZ_GlobalData::shareQZData()->mCurDeviceInfo().value(QZ_SocketKeys::kImei).toString();
}

// With no watch selected this is an empty map, which cachedValue() turns into the form's default.
QVariantMap QZ_WatchOptionViewController::cachedEntry(const QString &imei) const
{
    return imei.isEmpty() ? QVariantMap() : QZ_GlobalData::shareQZData()->getOneDeviceSetWithKey(imei, mForm.cacheKey);
}

int QZ_WatchOptionViewController::cachedValue(const QString &imei) const
{
    const QVariant value = cachedEntry(imei).value(QStringLiteral("value"));
    // A missing, null or empty value gives the default. Anything else is forced into 0 to
    // upperLimit, so with a limit of 3 a cached "5" reads as 3 and "-1" as 0. The range check does
    // not look at the options: a number between them passes unchanged.
    const int read = QZ_WearerKey::isNull(value) || value.toString().isEmpty() ? mForm.defaultValue : int(QZ_WearerKey::int64Of(value));
    return std::clamp(read, 0, mForm.upperLimit);
}

void QZ_WatchOptionViewController::viewDidLoad()
{
    QZ_BaseViewController::viewDidLoad();
    hearWatchReplies();
    setTitle(mForm.title);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QZ_WatchOptionViewController { background: white; }"));
    createNaviBackBtn();
    mSaveBtn = createNaviRightBtnWithSelector(QZ_Localizable::text("保存"), [this] { save(); });

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *heading = new QHBoxLayout;
    heading->setContentsMargins(16, 12, 16, 12);
    heading->setSpacing(8);
    // The same 20-point icon as the location-mode screen's heading row.
    auto *icon = new QLabel(this);
    icon->setFixedSize(kHeadingIconSide, kHeadingIconSide);
    icon->setScaledContents(true);
    icon->setPixmap(QZ_ViewStyle::image(mForm.icon));
    auto *headingText = new QLabel(mForm.heading, this);
    headingText->setFont(QZ_ViewStyle::systemFont(14));
    headingText->setWordWrap(true);
    heading->addWidget(icon, 0, Qt::AlignTop);
    heading->addWidget(headingText, 1);
    column->addLayout(heading);
    auto *line = new QWidget(this);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(QZ_AppColors::kLightLine.name()));
    column->addWidget(line);

    mValue = cachedValue(selectedImei());
    // The starting point for the push handler, which compares the cache with this copy to tell
    // whether a push changed the selected watch's entry.
    mReadEntry = cachedEntry(selectedImei());
    for (const Option &option : std::as_const(mForm.options)) {
        QPushButton *button = optionRow(option);
        connect(button, &QPushButton::clicked, this, [this, button] { setTypeAction(button); });
        mBtnArr_ << button;
        column->addWidget(button);
    }
    column->addStretch(1);
    // Has to follow the loop, since it goes through mBtnArr_. The width may still change after
    // this, and resizeEvent() then measures again.
    fitRowsToWidth();
    select(mValue);
}

QPushButton *QZ_WatchOptionViewController::optionRow(const Option &option)
{
    // The whole row answers a tap; its labels wrap the description within the row, clear of the
    // check mark at its right end.
    auto *button = new QPushButton(this);
    button->setObjectName(QStringLiteral("optionRow"));
    button->setCheckable(true);
    // The row carries its own value, so select() and setTypeAction() work with option values and
    // not with list positions, which differ when the values have gaps (0 and 2 sit at positions 0
    // and 1).
    button->setProperty("optionValue", option.value);
    button->setAccessibleName(option.text);
    button->setStyleSheet(QStringLiteral("QPushButton#optionRow { border: none; border-bottom: 1px solid #eeeeee;"
                                         " background: white; }"));
    auto *row = new QHBoxLayout(button);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(12);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto *title = new QLabel(option.text, button);
    title->setObjectName(QStringLiteral("optionTitle"));
    title->setFont(QZ_ViewStyle::systemFont(15));
    title->setWordWrap(true);
    texts->addWidget(title);
    if (!option.note.isEmpty()) {
        auto *note = new QLabel(option.note, button);
        note->setObjectName(QStringLiteral("optionNote"));
        note->setFont(QZ_ViewStyle::systemFont(13));
        note->setStyleSheet(QStringLiteral("color: %1;").arg(QZ_AppColors::kDetailText.name()));
        note->setWordWrap(true);
        texts->addWidget(note);
    }
    row->addLayout(texts, 1);
    auto *check = new QLabel(button);
    check->setObjectName(QStringLiteral("optionCheck"));
    check->setFixedSize(kCheckSide, kCheckSide);
    check->setScaledContents(true);
    check->setPixmap(QZ_ViewStyle::image(QStringLiteral("qzset_checked.png")));
    row->addWidget(check, 0, Qt::AlignVCenter);
    // Mouse events pass through the labels to the button beneath, so a press on the text or the
    // mark counts as a press on the row.
    for (QLabel *label : button->findChildren<QLabel *>())
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return button;
}

void QZ_WatchOptionViewController::resizeEvent(QResizeEvent *event)
{
    QZ_BaseViewController::resizeEvent(event);
    fitRowsToWidth();
}

// The column has no side margins, so the screen's width is also each row's width. Before the rows
// exist the list is empty and nothing happens.
void QZ_WatchOptionViewController::fitRowsToWidth()
{
    // A button sizes itself to its own text, of which it has none: each row is as tall as its
    // wrapped labels need at the screen's width, so none of them spills past it.
    for (QPushButton *button : std::as_const(mBtnArr_))
        button->setMinimumHeight(button->layout()->totalHeightForWidth(width()));
}

void QZ_WatchOptionViewController::viewWillAppear()
{
    QZ_BaseViewController::viewWillAppear();
    QZ_AnalyticsService::shared().beginLogPageView(mForm.analyticsPage);
}

void QZ_WatchOptionViewController::viewWillDisappear()
{
    QZ_BaseViewController::viewWillDisappear();
    QZ_AnalyticsService::shared().endLogPageView(mForm.analyticsPage);
}

// Marks the rows whose value matches and unmarks the others; a value that no row carries leaves
// them all unmarked. mValue is not touched here, so callers set it themselves.
void QZ_WatchOptionViewController::select(int value)
{
    for (QPushButton *button : std::as_const(mBtnArr_)) {
        const bool on = button->property("optionValue").toInt() == value;
        button->setChecked(on);
        // The mark keeps its place when hidden, so the descriptions do not move.
        QLabel *check = button->findChild<QLabel *>(QStringLiteral("optionCheck"));
        QSizePolicy keepPlace = check->sizePolicy();
        keepPlace.setRetainSizeWhenHidden(true);
        check->setSizePolicy(keepPlace);
        check->setVisible(on);
    }
}

// A checkable button flips its own state on a click, so tapping the marked row would uncheck it.
// Calling select() for the new value checks it again and clears the other rows.
void QZ_WatchOptionViewController::setTypeAction(QPushButton *sender)
{
    mValue = sender->property("optionValue").toInt();
    select(mValue);
}

void QZ_WatchOptionViewController::hideNetHud()
{
    // An id of 0 means that no indicator is showing, so this may be called at any time and more
    // than once.
    if (mNetHud != 0)
        QZ_Notifier::instance().hideBusy(mNetHud);
    mNetHud = 0;
}

void QZ_WatchOptionViewController::save()
{
    // Without a selected watch nothing is noted or sent.
    const QString imei = selectedImei();
    if (imei.isEmpty())
        return;
    // The value travels and is cached as text: picking 2 on the ring screen gives key "ring_mode"
    // with value "2". The cache itself is not written until the watch's reply confirms the entry.
    mNewSetDic = {{QStringLiteral("key"), mForm.cacheKey}, {QStringLiteral("value"), QString::number(mValue)}};
    mPendingImei = imei;
    if (!QZ_SocketEngine::shareQZSocket()->getNetcallAvailable(true))
        return;
    // mNetHud holds a single id. A second save must take down the first indicator before its id is
    // overwritten, or hideNetHud() could no longer reach it.
    hideNetHud();
    mNetHud = QZ_Notifier::instance().showBusy(QString(), kNetHudTimeoutMsecs);
    mForm.send({{QZ_SocketKeys::kPara, QVariantMap{{QZ_SocketKeys::kImei, imei}, {QStringLiteral("set"), mNewSetDic}}}});
}

void QZ_WatchOptionViewController::handleSocketDisconnect(const QZ_LinkDropped &)
{
    // Only the waiting ends here; the pending entry is kept, as is the selection.
    hideNetHud();
}

void QZ_WatchOptionViewController::hearWatchReplies()
{
    // Neither word names a watch in its para.
    hearReply(mForm.replyWord, [this](const QZ_ReplyEvent &reply) {
        hideNetHud();
        if (!reply.succeeded()) {
            showCachedValue();
            return;
        }
        // A success with no save pending, such as a repeated reply or one that comes after
        // showCachedValue() dropped the entry, stops here and writes nothing.
        if (mNewSetDic.isEmpty() || mPendingImei.isEmpty())
            return;
        // Cached for the watch it was sent for, even if the selection has moved on since.
        QZ_GlobalData::shareQZData()->saveOneDeviceSetWithSetArr(mPendingImei, {mNewSetDic});
        const QString message = reply.para().value(QStringLiteral("successMsg")).toString();
        QZ_Notifier::instance().showToast(message.isEmpty() ? QZ_Localizable::text("设置成功") : message);
        // Cleared before the delayed exit, so another reply within that second is not cached or
        // announced again.
        mNewSetDic.clear();
        mPendingImei.clear();
        QZ_Timing::singleShot(kLeaveDelayMsecs, this, [this] { naviBackBtnAction(); });
    });
    hearReply(mForm.pushWord, [this](const QZ_ReplyEvent &) {
        // This relies on the push having been cached before the handler runs. A changed entry also
        // drops a save still pending, through showCachedValue(); an unchanged one leaves
        // everything as it is.
        if (cachedEntry(selectedImei()) != mReadEntry)
            showCachedValue();
    });
}

void QZ_WatchOptionViewController::showCachedValue()
{
    const QString imei = selectedImei();
    if (!imei.isEmpty()) {
        // The watch's value as cached now: a push has written it, a refusal left the old one.
        mValue = cachedValue(imei);
        // Renewed together with mValue, so that the next push is compared with what is now shown.
        mReadEntry = cachedEntry(imei);
        const bool carried = std::any_of(mForm.options.cbegin(), mForm.options.cend(),
                                         [this](const Option &option) { return option.value == mValue; });
        if (carried)
            select(mValue);
    }
    // Done even when no watch is selected, so a late success cannot store an entry that was given
    // up.
    mNewSetDic.clear();
    mPendingImei.clear();
}
