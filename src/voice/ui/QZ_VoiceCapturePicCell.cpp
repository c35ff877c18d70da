#include "QZ_VoiceCapturePicCell.h"

#include "QZ_ChatPicture.h"
#include "QZ_CheckCaptureView.h"
#include "QZ_GlobalData.h"
#include "QZ_KeyWindow.h"
#include "QZ_VoiceManagerment.h"
#include "QZ_VoiceNotices.h"
#include "QZ_ViewStyle.h"

#include <QLabel>
#include <QPushButton>

namespace {
constexpr int kPhotoSide = 55;
} // namespace

QZ_VoiceCapturePicCell::QZ_VoiceCapturePicCell(QWidget *parent)
    : QZ_ChatCellBase(parent), mPhoto(new QPushButton(this)), mFailure(new QLabel(this))
{
    mPhoto->setFlat(true);
    mPhoto->setStyleSheet(QStringLiteral("border: none;"));
    connect(mPhoto, &QPushButton::clicked, this, [this] { clickBtnAction(); });
    mFailure->setPixmap(QZ_ViewStyle::image(QStringLiteral("qzvoice_send_fail.png")));
    mFailure->setScaledContents(true);
}

QImage QZ_VoiceCapturePicCell::photo() const
{
    const QImage image =
        QZ_ChatPicture::read(QZ_GlobalData::shareQZData()->getLuvetraPhotoPath() + mLuvetraVoice().mVoiceWavPath);
    return image.isNull() ? QZ_ViewStyle::image(QStringLiteral("qzadd_forbid.png")).toImage() : image;
}

void QZ_VoiceCapturePicCell::layoutMessage()
{
    const QZ_LuvetraVoiceMode &voice = mLuvetraVoice();
    mPhoto->setParent(visibleHalf());
    mFailure->setParent(visibleHalf());
    const int photoX = voice.mIsRecieved ? 50 : width() - 115;
    mPhoto->setGeometry(photoX, 15 + (65 - kPhotoSide) / 2, kPhotoSide, kPhotoSide);
    mPhoto->setIcon(QPixmap::fromImage(photo()));
    mPhoto->setIconSize(mPhoto->size());
    mPhoto->show();
    mFailure->setGeometry(voice.mIsRecieved ? 120 : 170, 35, 22, 22);
    mFailure->setVisible(voice.mVoiceState == QZ_LuvetraVoiceMode::State::Failed);
}

QZ_CheckCaptureView *QZ_VoiceCapturePicCell::clickBtnAction()
{
    auto *viewer = new QZ_CheckCaptureView(QZ_KeyWindow::window());
    viewer->setMShowImage(photo());
    // The chat may reload (and this row go) while the viewer is open: the answer keeps the message.
    const QZ_LuvetraVoiceMode voice = mLuvetraVoice();
    connect(viewer, &QZ_CheckCaptureView::checkCaptureViewClose, viewer, [voice](QZ_CheckCaptureView *, bool isDelete) {
        if (!isDelete)
            return;
        QZ_VoiceManagerment::shareInstance()->deleteMessage(voice);
        QZ_AppEvent<QZ_ChatChanged>::publish({QZ_ChatChanged::What::Deleted});
    });
    viewer->popShow();
    return viewer;
}
