#include "QZ_TellCpatureView.h"

#include "QZ_CommonViewMethod.h"
#include "QZ_Localizable.h"
#include "QZ_Preferences.h"
#include "QZ_ViewStyle.h"

#include <QLabel>
#include <QPushButton>

namespace {
constexpr int kCardHeight = 147;

QLabel *line(const QString &text, qreal points, QWidget *card, int y, int height)
{
    auto *label = new QLabel(text, card);
    label->setFont(QZ_ViewStyle::systemFont(points));
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(0, y, card->width(), height);
    return label;
}

void separator(QWidget *card, int y)
{
    auto *view = new QWidget(card);
    view->setGeometry(0, y, card->width(), 1);
    QZ_CommonViewMethod::formatLineView(view);
}
} // namespace

QZ_TellCpatureView::QZ_TellCpatureView(QWidget *parent) : QZ_CapturePopBase(parent)
{
    auto *card = new QWidget(this);
    card->setObjectName(QStringLiteral("captureHintCard"));
    card->setStyleSheet(QStringLiteral("#captureHintCard { background: white; border-radius: 6px; }"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setGeometry(20, (height() - kCardHeight) / 2, width() - 40, kCardHeight);
    line(QZ_Localizable::text("温馨提示"), 14, card, 0, 36);
    separator(card, 36);
    line(QZ_Localizable::text("亲,手表端静止时拍照更清晰"), 14, card, 44, 28);

    mCheck = new QPushButton(card);
    mCheck->setCheckable(true);
    mCheck->setFlat(true);
    mCheck->setIcon(QZ_ViewStyle::image(QStringLiteral("qzlogin_check.png")));
    mCheck->setIconSize(QSize(16, 16));
    auto *checkLabel = new QLabel(QZ_Localizable::text("不再弹出此消息"), card);
    checkLabel->setFont(QZ_ViewStyle::systemFont(12));
    const int labelWidth = checkLabel->sizeHint().width();
    const int left = (card->width() - 24 - labelWidth) / 2;
    mCheck->setGeometry(left, 76, 24, 24);
    checkLabel->setGeometry(left + 26, 76, labelWidth, 24);
    connect(mCheck, &QPushButton::clicked, this, &QZ_TellCpatureView::checkBtnAction);

    separator(card, 106);
    mClose = new QPushButton(QZ_Localizable::text("知道了"), card);
    mClose->setFont(QZ_ViewStyle::systemFont(14));
    mClose->setFlat(true);
    mClose->setGeometry(0, 107, card->width(), kCardHeight - 107);
    connect(mClose, &QPushButton::clicked, this, &QZ_TellCpatureView::closeAction);
    setContentView(card);
}

void QZ_TellCpatureView::checkBtnAction()
{
    const bool ticked = mCheck->isChecked();
    mCheck->setIcon(QZ_ViewStyle::image(ticked ? QStringLiteral("qzlogin_checked.png") : QStringLiteral("qzlogin_check.png")));
    QZ_Preferences::standard().setValue(QString::fromLatin1(kPromptKey), ticked);
}

void QZ_TellCpatureView::closeAction()
{
    if (isClosing())
        return;
    popClose();
    emit tellCpatureViewClose(this);
}
