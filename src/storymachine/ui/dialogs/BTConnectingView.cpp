/*
 * Plays a short connecting scene from five child views that the constructor builds at their
 * starting places and hides. btConnecting shows them, slides the toy and the phone inwards and
 * starts the blinking frames at once, while the toy's glow waits for its slide to end.
 * btHideAllView is the way back to stillness: it stops the slides and both looping animations
 * before hiding the views. The constructor, btConnecting and the destructor all go through it.
 */
#include "BTConnectingView.h"

#include "BTAlphaAnimView.h"
#include "BTFrameAnimView.h"
#include "BundleUtil.h"
#include "QZ_AppColors.h"
#include "QZ_LayoutIntent.h"
#include "QZ_Localizable.h"

#include <QLabel>
#include <QPropertyAnimation>

namespace {
constexpr int kSlideMsecs = 500;

QLabel *connectingPicture(const QString &name, const QRect &frame, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setGeometry(frame);
    label->setScaledContents(true);
    label->setPixmap(BundleUtil::imageFromBundleImageNamed(name));
    return label;
}

// No start value is set, so the slide begins at the view's geometry at the time of the call. The
// animation is a child of the view, which is how btHideAllView finds it, and it deletes itself
// once stopped.
void slide(QWidget *view, const QRect &to, std::function<void()> ended = {})
{
    auto *animation = new QPropertyAnimation(view, "geometry", view);
    animation->setDuration(kSlideMsecs);
    animation->setEasingCurve(QEasingCurve::InQuad);
    animation->setEndValue(to);
    // Qt emits finished only when an animation reaches its end, so a slide stopped halfway does
    // not run the callback.
    if (ended)
        QObject::connect(animation, &QPropertyAnimation::finished, view, std::move(ended));
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}
} // namespace

BTConnectingView::BTConnectingView(const QRect &frame, QWidget *parent) : QWidget(parent)
{
    setGeometry(frame);
    const int w = frame.width();
    const int h = frame.height();
    // The toy and the phone start 18 pixels further out than they end. In a frame 260 wide the toy
    // goes from x 215 to 197 and the phone from 5 to 23.
    mVedeveve = new BTAlphaAnimView(QRect(w - 45, (h - 57) / 2, 40, 57), {0.3, 1.0}, 1.0, true, this);
    mVedeveve->setPixmap(BundleUtil::imageFromBundleImageNamed(QStringLiteral("hardware_conn_vedeveve_icon_blue.png")));
    mPhone = connectingPicture(QStringLiteral("hardware_conn_phone_icon_blue.png"),
                               QRect(5, (h - 51) / 2, 31, 51), this);
    mConLine = connectingPicture(QStringLiteral("hardware_conn_line_blue.png"),
                                 QRect((w - 69) / 2, (h - 3) / 2, 69, 3), this);
    mConLabel = new QLabel(this);
    // QRect::bottom() is the last row inside the line, so 1 is added before the gap of 18. With a
    // height of 100 the line covers rows 48 to 50 and the label starts at 69.
    mConLabel->setGeometry(63, mConLine->geometry().bottom() + 1 + 18, w - 126, 19);
    QFont font = mConLabel->font();
    font.setPixelSize(17);
    mConLabel->setFont(font);
    mConLabel->setAlignment(Qt::AlignCenter);
    mConLabel->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
        .arg(QZ_AppColors::kStoryDialogText.name()));
    mBtConnecting = new BTFrameAnimView(QRect((w - 18) / 2, (h - 35) / 2, 18, 35),
                                        {QStringLiteral("hardware_bluetooth_conning_1_blue.png"),
                                         QStringLiteral("hardware_bluetooth_conning_2_blue.png"),
                                         QStringLiteral("hardware_bluetooth_conning_3_blue.png")},
                                        1.5, true, this);
    mBtConnecting->setProperty(QZ_LayoutIntent::kOverlayProperty, true); // the frames blink over the line's middle
    // Must come last in the constructor, since it uses all five child pointers.
    btHideAllView();
}

BTConnectingView::~BTConnectingView()
{
    // The child views still exist here, as QWidget's destructor deletes them afterwards; the
    // animations are stopped while their targets and this object's members are valid.
    btHideAllView();
}

void BTConnectingView::btHideAllView()
{
    // Stopping an animation started with DeleteWhenStopped deletes it later, from the event loop,
    // so the list being walked stays valid. A view stopped in mid-slide keeps the geometry it had
    // reached.
    for (QObject *owner : {static_cast<QObject *>(mVedeveve), static_cast<QObject *>(mPhone),
                           static_cast<QObject *>(mConLabel)})
        for (QPropertyAnimation *animation : owner->findChildren<QPropertyAnimation *>())
            animation->stop();
    mVedeveve->btStopAnim();
    mBtConnecting->btStopAnim();
    for (QWidget *view : {static_cast<QWidget *>(mVedeveve), static_cast<QWidget *>(mPhone),
                          static_cast<QWidget *>(mConLabel), static_cast<QWidget *>(mConLine),
                          static_cast<QWidget *>(mBtConnecting)})
        view->hide();
}

void BTConnectingView::btConnecting()
{
    // btHideAllView does not reset this flag, so once started the scene cannot be played again on
    // the same view, even after it was hidden.
    if (mIsConnecting)
        return;
    mIsConnecting = true;
    btHideAllView();
    const int w = width();
    const int h = height();
    mVedeveve->show();
    // The glow starts from the slide's end callback, so the toy moves first and pulses only once
    // it is in place.
    slide(mVedeveve, QRect(w - 63, (h - 57) / 2, 40, 57), [this] { mVedeveve->btStartAnim(); });
    mPhone->show();
    slide(mPhone, QRect(23, (h - 51) / 2, 31, 51));
    mConLabel->setText(QZ_Localizable::text("正在连接故事机"));
    mConLabel->show();
    mBtConnecting->show();
    mBtConnecting->btStartAnim();
    mConLine->show();
}
