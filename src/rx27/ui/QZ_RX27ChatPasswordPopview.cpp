/*
 * Shows a card that asks for a password and reports the outcome through one signal. popShow fixes
 * the mode first, because the card's height depends on it, then builds the views, places the card
 * and fades it in. Focus drives the layout: the event filter moves the card up while a field is
 * edited, and on leaving it centres the card and cleans the text. Both buttons end in the same
 * way, by setting mAnswered, fading out and emitting, so an instance answers at most once.
 */
#include "QZ_RX27ChatPasswordPopview.h"

#include "QZ_AppColors.h"
#include "QZ_CommonMethod.h"
#include "QZ_CommonViewMethod.h"
#include "QZ_KeyWindow.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_TextInputFilter.h"
#include "QZ_ViewStyle.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

namespace {

QWidget *line(QWidget *parent, const QRect &frame)
{
    auto *view = new QWidget(parent);
    view->setGeometry(frame);
    view->setAttribute(Qt::WA_StyledBackground);
    view->setStyleSheet(QStringLiteral("background: %1;").arg(QZ_AppColors::kLine.name()));
    return view;
}

QString cleaned(const QLineEdit *field)
{
    return QZ_CommonMethod::deleteNonNormalInput(field->text());
}
} // namespace

QZ_RX27ChatPasswordPopview::QZ_RX27ChatPasswordPopview(QWidget *parent) : QZ_CustomBasePopView(parent)
{
    setObjectName(QStringLiteral("QZ_RX27ChatPasswordPopview"));
    setAttribute(Qt::WA_StyledBackground);
    // The selector names this object, so the shade colours the pop-up itself and is not taken over
    // by the card and the other children.
    setStyleSheet(QStringLiteral("#QZ_RX27ChatPasswordPopview { background: %1; }")
        .arg(QZ_AppColors::css(QZ_AppColors::kPopupShade)));
}

// The field's width is taken from the card once, so the card must already have its size when this
// is called.
QLineEdit *QZ_RX27ChatPasswordPopview::makeField(int y, const QString &placeholder, const char *name)
{
    QWidget *card = mTopView();
    auto *field = new QLineEdit(card);
    field->setObjectName(QLatin1String(name));
    field->setGeometry(20, y, card->width() - 40, 35);
    field->setFont(QZ_ViewStyle::systemFont(14));
    field->setEchoMode(QLineEdit::Password);
    field->setPlaceholderText(placeholder);
    field->setStyleSheet(QStringLiteral("QLineEdit { color: %1; border: 1px solid %2; border-radius: 4px; padding: 0 6px; }")
                             .arg(QZ_AppColors::kBodyText.name(), QZ_AppColors::kLine.name()));
    QZ_TextInputFilter::install(field, kMaxLength);
    connect(field, &QLineEdit::textChanged, this, [field] { QZ_CommonViewMethod::limitInputWithField(kMaxLength, field); });
    // Return submits nothing. It drops the focus, and the focus-out branch of eventFilter then
    // cleans the text and centres the card.
    connect(field, &QLineEdit::returnPressed, field, &QLineEdit::clearFocus);
    field->installEventFilter(this);
    return field;
}

void QZ_RX27ChatPasswordPopview::createSubView()
{
    // The input field marks the views as built, so a repeated call makes no second set.
    if (mInputFiled_)
        return;
    // Comes before the children because their widths are computed from the card's width.
    placeCard(false);
    QWidget *card = mTopView();
    const int w = card->width();
    mTitleLabel_ = new QLabel(QZ_Localizable::text("设置密码"), card);
    mTitleLabel_->setObjectName(QStringLiteral("mTitleLabel"));
    mTitleLabel_->setGeometry(20, 10, w - 40, 20);
    mTitleLabel_->setFont(QZ_ViewStyle::systemFont(14));
    mTitleLabel_->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(QZ_AppColors::kBodyText.name()));
    line(card, QRect(0, 40, w, 1));
    mInputFiled_ = makeField(51, QZ_Localizable::text("请输入监控密码"), "mInputFiled");
    mConfirmField_ = makeField(106, QZ_Localizable::text("确认密码"), "mConfirmField");
    mBottomView_ = new QWidget(card);
    mBottomView_->setObjectName(QStringLiteral("mBottomView"));
    // The bar closes the card in set mode: 151 + 41 = 192, which is kSetCardHeight.
    mBottomView_->setGeometry(0, 151, w, 41);
    line(mBottomView_, QRect(0, 0, w, 1));
    const auto button = [&](const char *text, int x, const char *name) {
        auto *pressable = new QPushButton(QZ_Localizable::text(text), mBottomView_);
        pressable->setObjectName(QLatin1String(name));
        pressable->setGeometry(x, 1, w / 2, 40);
        pressable->setFont(QZ_ViewStyle::systemFont(14));
        // Pressing a button leaves the focus in the field, so the card does not move back to the
        // centre under the press. For the same reason sureAction cannot count on a focus-out
        // having cleaned the text.
        pressable->setFocusPolicy(Qt::NoFocus);
        pressable->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; background: transparent; }")
            .arg(QZ_AppColors::kActionBlue.name()));
        return pressable;
    };
    mCancelBtn = button("取消", 0, "cancelButton");
    // With an odd width the spare pixel falls between the buttons, under the divider: for 335 the
    // left one covers 0 to 166, the divider sits at 167 and the right one runs from 168 to 334.
    mSureBtn = button("确定", w - w / 2, "sureButton");
    line(mBottomView_, QRect(w / 2, 1, 1, 40));
    connect(mCancelBtn, &QPushButton::clicked, this, &QZ_RX27ChatPasswordPopview::cancelAction);
    connect(mSureBtn, &QPushButton::clicked, this, &QZ_RX27ChatPasswordPopview::sureAction);
}

void QZ_RX27ChatPasswordPopview::popShow(bool isAdmin)
{
    QWidget *window = QZ_KeyWindow::window();
    // A pop-up made without a parent is put on the key window and takes its full size; one that
    // has a parent keeps it.
    if (!parentWidget() && window) {
        setParent(window);
        resize(window->size());
    }
    mIsAdmin_ = isAdmin;
    createSubView();
    if (isAdmin) {
        mTitleLabel_->setText(QZ_Localizable::text("设置监控密码"));
        mInputFiled_->setPlaceholderText(QZ_Localizable::text("请输入监控密码"));
    } else {
        mTitleLabel_->setText(QZ_Localizable::text("输入监控密码"));
        mInputFiled_->setPlaceholderText(QZ_Localizable::text("请向管理员索要监控密码"));
        mConfirmField_->hide();
        // The bar takes the hidden confirm field's place: 106 + 41 = 147, which is
        // kEntryCardHeight.
        mBottomView_->move(0, mConfirmField_->y());
    }
    // createSubView returns early when the views exist, so the card is placed again here to get
    // the height of the mode just set.
    placeCard(false);
    fadeIn();
}

void QZ_RX27ChatPasswordPopview::placeCard(bool editing)
{
    QRect card(0, 0, width() - 40, cardHeight());
    // While editing, the top edge lands within a pixel of kEditingTop: the card of 192 gets its
    // centre at 64 + 96 = 160. Otherwise the card is centred in the pop-up.
    card.moveCenter(QPoint(width() / 2, editing ? kEditingTop + cardHeight() / 2 : height() / 2));
    mTopView()->setGeometry(card);
}

bool QZ_RX27ChatPasswordPopview::eventFilter(QObject *watched, QEvent *event)
{
    auto *field = qobject_cast<QLineEdit *>(watched);
    // Going from one field to the other gives a focus-out and then a focus-in, so the card ends at
    // the editing position.
    if (field && (field == mInputFiled_ || field == mConfirmField_)) {
        if (event->type() == QEvent::FocusIn) {
            placeCard(true);
        } else if (event->type() == QEvent::FocusOut) {
            placeCard(false);
            field->setText(cleaned(field));
        }
    }
    return QZ_CustomBasePopView::eventFilter(watched, event);
}

void QZ_RX27ChatPasswordPopview::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // Clearing the focus runs the focus-out branch of eventFilter, which cleans the text and
    // centres the card.
    if (mInputFiled_)
        mInputFiled_->clearFocus();
    if (mConfirmField_)
        mConfirmField_->clearFocus();
}

void QZ_RX27ChatPasswordPopview::sureAction()
{
    if (mAnswered)
        return;
    // The length is judged on the cleaned text, which is also what the signal carries. Five
    // characters left after cleaning are refused, six pass.
    mInputFiled_->setText(cleaned(mInputFiled_));
    const QString password = mInputFiled_->text();
    if (password.size() < kMinLength) {
        QZ_Notifier::showPlainAlert(QZ_Localizable::text("密码长度最小为6位"));
        return;
    }
    // Entry mode skips this, as its confirm field is hidden. The second password is cleaned for
    // the comparison only, without being written back.
    if (mIsAdmin_ && cleaned(mConfirmField_) != password) {
        QZ_Notifier::showPlainAlert(QZ_Localizable::text("两次密码输入不一致"));
        return;
    }
    mInputFiled_->clearFocus();
    mConfirmField_->clearFocus();
    // Set only after the checks pass, so a refused password can be corrected and tried again. From
    // here on, further clicks on either button during the fade do nothing.
    mAnswered = true;
    closeSelf();
    emit QZ_RX27ChatPasswordPopview_Close(true, password);
}

void QZ_RX27ChatPasswordPopview::cancelAction()
{
    if (mAnswered)
        return;
    mAnswered = true;
    closeSelf();
    emit QZ_RX27ChatPasswordPopview_Close(false, QString());
}

// Emits no answer itself; the two actions do that after calling it.
void QZ_RX27ChatPasswordPopview::closeSelf()
{
    fadeOut();
}
