/*
 * Provides the hold-to-talk bar at the bottom of a guide screen. Pressing the voice button begins
 * a recording and releasing it finishes it, while the event filter follows the pointer so that an
 * upward drag cancels instead. mIsCanceling links the two paths: once a drag has set it, the
 * release does nothing more. The dimming layer lies on the screen rather than in the bar, so the
 * bar has to remove it itself.
 */
#include "BTGuideTalkBar.h"

#include "BundleUtil.h"
#include "KPScreen.h"
#include "QZ_AppColors.h"
#include "QZ_KeyWindow.h"
#include "QZ_Localizable.h"
#include "QZ_Paths.h"
#include "QZ_Timer.h"
#include "QZ_Timing.h"
#include "QZ_ViewStyle.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {
int talkBarW(double value)
{
    // Scales a design measure and cuts off the fraction, so neighbouring parts can differ by a
    // pixel from the exact sum.
    return int(KPScreen::transToKPSizeLandscape(value));
}
} // namespace

BTGuideTalkBar::BTGuideTalkBar(QWidget *screen) : QWidget(screen), mScreen(screen)
{
    // A screen that has not been laid out yet may have no size; the key window's size stands in
    // for it.
    const int width = screen->width() > 0 ? screen->width() : QZ_KeyWindow::screenSize().width();
    const int height = screen->height() > 0 ? screen->height() : QZ_KeyWindow::screenSize().height();
    setObjectName(QStringLiteral("BTGuideTalkBar"));
    // The bar's bottom edge is 65 pixels above the screen's, and that 65 is not scaled. With a
    // scale of 1 and a height of 568 the top is at 568 - 60 - 65 = 443.
    setGeometry(0, height - talkBarW(60) - 65, width, talkBarW(60));
    setAttribute(Qt::WA_StyledBackground);
    // The selector matches the object name set above, which keeps this background off the child
    // widgets.
    setStyleSheet(QStringLiteral("#BTGuideTalkBar { background: %1; }")
        .arg(QZ_AppColors::kStoryGround.name()));
    auto *line = new QWidget(this);
    line->setGeometry(0, 0, width, 1);
    line->setStyleSheet(QStringLiteral("background: rgb(215, 215, 213);"));

    mArrowButton = new QPushButton(this);
    mArrowButton->setObjectName(QStringLiteral("BTGuideArrowButton"));
    mArrowButton->setGeometry(talkBarW(10), talkBarW(12), talkBarW(36), talkBarW(36));
    mArrowButton->setIcon(QIcon(QZ_ViewStyle::image(QStringLiteral("arrow_up"))));
    mArrowButton->setIconSize(mArrowButton->size());
    mArrowButton->setFlat(true);
    connect(mArrowButton, &QPushButton::clicked, this, [this] { onClickArrowButton(); });

    mVoiceButton = new QPushButton(QZ_Localizable::text("按住说话"), this);
    mVoiceButton->setObjectName(QStringLiteral("BTGuideVoiceButton"));
    mVoiceButton->setGeometry(talkBarW(56), talkBarW(10), talkBarW(254), talkBarW(40));
    QFont font = mVoiceButton->font();
    font.setPixelSize(talkBarW(16));
    mVoiceButton->setFont(font);
    mVoiceButton->setStyleSheet(QStringLiteral("QPushButton { background: white; color: rgb(72, 71, 72); "
                                               "border: 1px solid rgba(0, 0, 0, 0.2); border-radius: 3px; }"));
    connect(mVoiceButton, &QPushButton::pressed, this, [this] { beginRecord(); });
    connect(mVoiceButton, &QPushButton::released, this, [this] { finishedRecord(); });
    // The button handles its own mouse moves, so a filter is needed for the bar to see them.
    mVoiceButton->installEventFilter(this);
    auto *microphone = new QLabel(mVoiceButton);
    microphone->setScaledContents(true);
    microphone->setPixmap(BundleUtil::imageFromBundleImageNamed(QStringLiteral("hardware_button_voice.png")));
    microphone->setGeometry(talkBarW(72), talkBarW(8), talkBarW(15), talkBarW(21));
    // Without this the label would take presses that land on the microphone, and the button
    // beneath would not start a recording.
    microphone->setAttribute(Qt::WA_TransparentForMouseEvents);
}

BTGuideTalkBar::~BTGuideTalkBar()
{
    // The layer is a child of mScreen and would otherwise outlive the bar, with a click handler
    // that no longer has a bar to serve.
    removeBgView();
    destroyTimer();
}

bool BTGuideTalkBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == mVoiceButton && event->type() == QEvent::MouseMove) {
        const auto *move = static_cast<QMouseEvent *>(event);
        // A button stops being down once the pointer leaves it, yet the cancelling drag goes
        // beyond its edge, so a held left button counts too. The position is mapped to the
        // screen's coordinates, in which the drag is measured.
        if (mVoiceButton->isDown() || move->buttons() & Qt::LeftButton)
            mayCancelRecord(mVoiceButton->mapTo(mScreen, move->position()));
    }
    return QWidget::eventFilter(watched, event);
}

void BTGuideTalkBar::showBgView()
{
    // Drops an earlier layer first, so repeated calls do not stack several dimming layers.
    removeBgView();
    auto *layer = new QPushButton(mScreen);
    layer->setObjectName(QStringLiteral("BTGuideDimmingLayer"));
    layer->setFlat(true);
    layer->setStyleSheet(QStringLiteral("QPushButton { background: rgba(0, 0, 0, 0.5); border: none; }"));
    layer->setGeometry(0, 0, talkBarW(320), mScreen->height() > 0 ? mScreen->height() : QZ_KeyWindow::screenSize().height());
    // A click on the dimmed area does the same as the arrow button.
    connect(layer, &QPushButton::clicked, this, [this] { onClickArrowButton(); });
    layer->hide();
    // stackUnder() works between siblings: both widgets are children of mScreen, and the bar stays
    // above the dimming and usable.
    layer->stackUnder(this);
    mBgView = layer;
}

void BTGuideTalkBar::removeBgView()
{
    delete mBgView.data();
    mBgView = nullptr;
}

QString BTGuideTalkBar::recordsPath()
{
    return QZ_Paths::documentsSubfolder(QStringLiteral("zeviRevoz/recorders"));
}

qint32 BTGuideTalkBar::getFileSize(const QString &path)
{
    const QFileInfo file(path);
    // -1 marks a missing path or a folder, which sets it apart from an empty file's 0.
    if (!file.exists() || !file.isFile())
        return -1;
    // Sizes beyond the 32-bit range are capped instead of wrapping to a negative number: a 3 GB
    // file reports 2147483647.
    return qint32(qMin<qint64>(file.size(), std::numeric_limits<qint32>::max()));
}

void BTGuideTalkBar::createTimer()
{
    // Removes a timer that is still running, so two cannot tick updateRecord() at once.
    destroyTimer();
    mTimer = new QZ_Timer(this);
    connect(mTimer, &QZ_Timer::timeout, this, [this] { updateRecord(); });
    mTimer->start(kRecordTickMsecs);
}

void BTGuideTalkBar::destroyTimer()
{
    if (!mTimer)
        return;
    mTimer->stop();
    delete mTimer;
    mTimer = nullptr;
}

void BTGuideTalkBar::finishedRecord()
{
    // A cancelled drag has already ended the recording, so the release that follows must neither
    // end it again nor play the sound.
    if (mIsCanceling)
        return;
    recordFinished();
    QZ_Timing::singleShot(500, this, [this] { playSoundTouch(); });
}

void BTGuideTalkBar::mayCancelRecord(const QPointF &point)
{
    // y grows downwards, so the difference is the distance moved up. From a first touch at 500, a
    // pointer at 450 is 50 away and goes on recording; at 449 it cancels.
    if (mFirstTouchPoint.y() - point.y() <= 50)
        return;
    // Set before anything else, so that finishedRecord() already sees the cancel when the button
    // is released.
    mIsCanceling = true;
    // The recording is ended before its files are deleted.
    recordFinished();
    const QDir folder(recordsPath());
    for (const QString &name : {QStringLiteral("soundtouch"), mRecoderCopyName, QStringLiteral("guide.mp3")}) {
        // An empty name joined to the folder would name the folder itself; a name with a path in
        // it would name another place. Only plain names of files inside the folder go.
        if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name == QLatin1String("..")
            || name == QLatin1String("."))
            continue;
        const QFileInfo entry(folder.filePath(name));
        // isFile() follows links and is false for a broken one, so links are tested separately;
        // removing a link leaves its target in place. Folders are skipped.
        if (entry.isFile() || entry.isSymLink())
            QFile::remove(entry.filePath());
    }
}
