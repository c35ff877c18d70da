/*
 * Builds a name-entry card from the wording a subclass supplies and reports the outcome through
 * one signal carrying the pop-up, a button type, the imei and the text. present() connects the
 * delegate, starts the fade and then fills the card. Both buttons close through the base's
 * cancelBtnAction, but confirming answers before closing and cancelling answers after it.
 */
#include "QZ_NamePopView.h"

#include "QZ_AppColors.h"
#include "QZ_CommonMethod.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_TextInputFilter.h"
#include "QZ_ViewStyle.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString kAccentStyle = QStringLiteral("color: %1;").arg(QZ_AppColors::kActionBlue.name());
const QString kGreyStyle = QStringLiteral("background: %1;").arg(QZ_AppColors::kLine.name());

void greyLine(QWidget *parent, const QRect &frame)
{
    auto *line = new QFrame(parent);
    line->setGeometry(frame);
    line->setStyleSheet(kGreyStyle);
}
} // namespace

// The struct is copied but its prompt remains a pointer, so the text must outlive the pop-up, as a
// string literal does.
QZ_NamePopView::QZ_NamePopView(const Wording &wording) : mWording(wording)
{
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QZ_NamePopView { background: %1; }")
        .arg(QZ_AppColors::css(QZ_AppColors::kPopupShade)));
}

void QZ_NamePopView::present(QZ_NamePopView *pop, QObject *delegate, const QString &imei)
{
    // Stored first because both answers hand it back to the delegate.
    pop->setMImei(imei);
    // indexOfSlot compares text, so this must stay in Qt's normalized form, without spaces, and
    // agree with the signature in the connect below.
    const char *answer = "customBasePopViewWithSenderWithBtnTypeWithImeiWithaNumber(QZ_CustomBasePopView*,int,QString,QVariant)";
    // A delegate without the slot is not connected, and the pop-up still appears.
    if (delegate && delegate->metaObject()->indexOfSlot(answer) >= 0) {
        connect(pop, SIGNAL(customBasePopViewWithSenderWithBtnTypeWithImeiWithaNumber(QZ_CustomBasePopView *, int, QString, QVariant)),
                delegate, SLOT(customBasePopViewWithSenderWithBtnTypeWithImeiWithaNumber(QZ_CustomBasePopView *, int, QString, QVariant)));
    }
    pop->fadeIn();
    pop->createSubView();
}

void QZ_NamePopView::createSubView()
{
    QWidget *card = mTopView();
    // The card is popping in: its laid-out size is the base's, screen width − 40 by 200.
    const int width = this->width() - 40;
    constexpr int kCardHeight = 200;

    auto *title = new QLabel(QZ_Localizable::text("温馨提示"), card);
    title->setGeometry(0, 0, width, 49);
    title->setAlignment(Qt::AlignCenter);
    title->setFont(QZ_ViewStyle::systemFont(16));
    title->setStyleSheet(kAccentStyle);
    greyLine(card, QRect(0, 50, width, 1));

    auto *prompt = new QLabel(QZ_Localizable::text(mWording.prompt), card);
    prompt->setGeometry(15, 66, width - 30, 20);
    prompt->setFont(QZ_ViewStyle::systemFont(14));
    prompt->setStyleSheet(QStringLiteral("color: %1;").arg(QZ_AppColors::kPromptText.name()));

    mNameTF_ = new QLineEdit(card);
    mNameTF_->setObjectName(QStringLiteral("mNameTF"));
    mNameTF_->setGeometry(15, 101, width - 30, 35);
    mNameTF_->setFont(QZ_ViewStyle::systemFont(14));
    mNameTF_->setPlaceholderText(QZ_Localizable::text("请输入名称"));
    mNameTF_->setStyleSheet(QStringLiteral(
        "QLineEdit { border: 1px solid %1; border-radius: 4px; color: %2; }")
        .arg(QZ_AppColors::kLine.name(), QZ_AppColors::kFieldText.name()));
    QZ_TextInputFilter::install(mNameTF_, kMaxNameLength);
    // editingFinished comes on Return and on loss of focus, so the text is cleaned in both cases.
    connect(mNameTF_, &QLineEdit::editingFinished, this, &QZ_NamePopView::cleanText);
    connect(mNameTF_, &QLineEdit::returnPressed, mNameTF_, &QWidget::clearFocus);
    greyLine(card, QRect(0, 151, width, 1));

    const auto addButton = [&](const char *text, const char *name, int x) {
        auto *button = new QPushButton(QZ_Localizable::text(text), card);
        button->setObjectName(QLatin1String(name));
        // For a pop-up 375 wide the card is 335: each button is 167 - 30 = 137 wide, with cancel
        // at 15 to 152 and confirm at 182 to 319.
        button->setGeometry(x, 158, width / 2 - 30, 35);
        button->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; border-radius: 4px;"
                                             " color: %1; font-size: 16px; }")
            .arg(QZ_AppColors::kActionBlue.name()));
        return button;
    };
    connect(addButton("取消", "cancelBtn", 15), &QPushButton::clicked, this, &QZ_NamePopView::cancelBtnAction);
    connect(addButton("确定", "commitBtn", width / 2 + 15), &QPushButton::clicked, this, &QZ_NamePopView::commitBtnAction);
    if (mWording.hasDivider)
        greyLine(card, QRect(width / 2, 152, 1, kCardHeight - 152));
    // Qt keeps children added to an already visible parent hidden until they are shown.
    for (QWidget *child : card->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        child->show();
    mNameTF_->setFocus();
}

void QZ_NamePopView::cleanText()
{
    mNameTF_->setText(QZ_CommonMethod::deleteNonNormalInput(mNameTF_->text()));
}

void QZ_NamePopView::commitBtnAction()
{
    // Cleaning comes before the empty check, so a name made up only of removed characters counts
    // as empty.
    if (mWording.cleansBeforeCommit)
        cleanText();
    const QString name = mNameTF_->text();
    if (name.isEmpty()) {
        QZ_Notifier::instance().showAlert(QZ_Localizable::text("温馨提示"), QZ_Localizable::text(mWording.prompt),
                                          {QZ_Localizable::text("确定")});
        mNameTF_->setFocus();
        return;
    }
    emit customBasePopViewWithSenderWithBtnTypeWithImeiWithaNumber(this, mWording.confirmedType, mImei(), name);
    // The base version is named explicitly: this class's own override would send a second answer,
    // of type kCancelled.
    QZ_CustomBasePopView::cancelBtnAction();
}

void QZ_NamePopView::cancelBtnAction()
{
    // The field is still read after closing, so this relies on the base not deleting the pop-up at
    // once.
    QZ_CustomBasePopView::cancelBtnAction();
    if (mWording.cleansOnCancel)
        cleanText();
    emit customBasePopViewWithSenderWithBtnTypeWithImeiWithaNumber(this, kCancelled, mImei(), mNameTF_->text());
}
