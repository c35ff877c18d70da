/*
 * Lets the holder draw a signature, renders it to an image and stores it under the watch's IMEI.
 * viewDidLoad nests three widgets: the framed box, the white container and the painter view. The
 * painter view's marked signal enables the save button, whose click runs finish, and clear empties
 * the pad and disables the button again. Only the container is rendered, so the frame stays out of
 * the picture.
 */
#include "QZ_SigntureViewController.h"

#include "QZ_AppColors.h"
#include "QZ_GlobalData.h"
#include "QZ_IssuranceSignFile.h"
#include "QZ_KeyWindow.h"
#include "QZ_Localizable.h"
#include "QZ_PainterView.h"
#include "QZ_SocketKeys.h"
#include "QZ_ViewStyle.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kSideMargin = 10;
}

QZ_SigntureViewController::QZ_SigntureViewController(QWidget *parent) : QZ_BaseViewController(parent) {}

void QZ_SigntureViewController::viewDidLoad()
{
    QZ_BaseViewController::viewDidLoad();
    setTitle(QZ_Localizable::text("投保人签名:"));
    createNaviBackBtn();
    createNaviRightBtnWithSelector(QZ_Localizable::text("重写"), [this] { clear(); });
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QZ_SigntureViewController { background: %1; }")
        .arg(QZ_AppColors::kInsuranceGround.name()));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kSideMargin, 12, kSideMargin, 12);
    column->setSpacing(12);
    auto *note = new QLabel(QZ_Localizable::text("投保人声明: 我已阅读并同意接受该学生幼儿意外伤害保险产品."), this);
    note->setObjectName(QStringLiteral("mNoteMsg"));
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: %1;").arg(QZ_AppColors::kCaptionText.name()));
    column->addWidget(note);

    const QSize screen = QZ_KeyWindow::screenSize();
    const int padWidth = screen.width() - 2 * kSideMargin;
    // Only a height of exactly 568 takes the short pad. A 320 x 568 screen gives a pad of 300 x
    // 200, a 390 x 844 screen one of 370 x 357.
    const int padHeight = screen.height() == kShortScreenHeight ? kShortPadHeight : kPadHeight;
    mSigntureView = new QWidget(this);
    mSigntureView->setObjectName(QStringLiteral("signtureView"));
    mSigntureView->setFixedSize(padWidth, padHeight);
    mSigntureView->setAttribute(Qt::WA_StyledBackground);
    mSigntureView->setStyleSheet(QStringLiteral("#signtureView { border: 1px solid gray; border-radius: 6px; background: white; }"));
    // The container is what the saved picture shows: the pad inside its one-point frame.
    mPoitView = new QWidget(mSigntureView);
    mPoitView->setObjectName(QStringLiteral("poitView"));
    // One point is left free on each side, so a 300 x 200 pad has a 298 x 198 container, which is
    // also the saved picture's size in pixels.
    mPoitView->setGeometry(1, 1, padWidth - 2, padHeight - 2);
    mPoitView->setAutoFillBackground(true);
    QPalette paper = mPoitView->palette();
    paper.setColor(QPalette::Window, Qt::white);
    mPoitView->setPalette(paper);
    mPainterView = new QZ_PainterView(mPoitView);
    mPainterView->setGeometry(0, 0, padWidth - 2, padHeight - 2);
    column->addWidget(mSigntureView, 0, Qt::AlignHCenter);

    mSubmitBtn_ = new QPushButton(QZ_Localizable::text("保存"), this);
    mSubmitBtn_->setObjectName(QStringLiteral("mSubmitBtn"));
    mSubmitBtn_->setFixedHeight(40);
    mSubmitBtn_->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 4px; font-size: 16px; }"
                                              " QPushButton:disabled { background: %2; }")
                                   .arg(QZ_ViewStyle::accentColor().name(), QZ_AppColors::kInsuranceDisabled.name()));
    // A blank pad is no signature.
    mSubmitBtn_->setEnabled(false);
    // The signal comes only for the first mark after the pad was empty, which is enough because
    // the button then stays enabled until clear.
    connect(mPainterView, &QZ_PainterView::marked, mSubmitBtn_, [this] { mSubmitBtn_->setEnabled(true); });
    connect(mSubmitBtn_, &QPushButton::clicked, this, &QZ_SigntureViewController::finish);
    column->addWidget(mSubmitBtn_);
    column->addStretch(1);
}

void QZ_SigntureViewController::clear()
{
    mPainterView->resetView();
    // Goes with resetView: the emptied pad will emit marked again at the next stroke that leaves a
    // mark.
    mSubmitBtn_->setEnabled(false);
}

void QZ_SigntureViewController::erase()
{
    mPainterView->erase();
}

void QZ_SigntureViewController::finish()
{
    // The button is disabled on a blank pad, but finish is public and can be called without it.
    if (!mPainterView->hasMark())
        return;
    // Undoes the grey set by erase for strokes still to come; those already drawn keep their own
    // colour.
    mPainterView->setColor(Qt::black);
    writeToFile(getImageFromView(mPoitView));
    naviBackBtnAction();
}

QImage QZ_SigntureViewController::getImageFromView(QWidget *view)
{
    // One pixel per point, whatever the screen's density.
    QImage image(view->size(), QImage::Format_ARGB32);
    image.setDevicePixelRatio(1);
    // A new QImage holds uninitialised pixels, so it is filled before anything is rendered on it.
    image.fill(Qt::white);
    // Rendering includes child widgets, which is how the strokes of the painter view get into the
    // container's picture.
    view->render(&image);
    return image;
}

bool QZ_SigntureViewController::writeToFile(const QImage &image)
{
    // The IMEI is read at the moment of saving, so the file belongs to the watch selected then.
    const QString imei = QZ_GlobalData::shareQZData()->mCurDeviceInfo().value(QZ_SocketKeys::kImei).toString();
    return QZ_IssuranceSignFile::saveOneDeviceSignImgWithImei(image, imei);
}
