/*
 * Asks for a name on a card over the key window and answers once through a signal. popShow
 * attaches the view, builds the card on first use, fades it in and fills the field. From then on
 * the field's focus drives the layout: gaining it moves the card up, losing it centres the card
 * again and cleans the text. confirm and cancel share mAnswered, so whichever gets through first
 * is the only one to emit.
 */
#include "QZ_InputBuddyNameView.h"

#include "QZ_AppColors.h"
#include "QZ_CommonMethod.h"
#include "QZ_CommonViewMethod.h"
#include "QZ_KeyWindow.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_SystemConfig.h"
#include "QZ_TextInputFilter.h"
#include "QZ_ViewStyle.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

namespace {
void cardLine(QWidget *parent, const QRect &frame)
{
    auto *view = new QWidget(parent);
    view->setGeometry(frame);
    view->setAttribute(Qt::WA_StyledBackground);
    view->setStyleSheet(QStringLiteral("background: %1;").arg(QZ_AppColors::kLine.name()));
}

int nameMaxLen()
{
    return QZ_SystemConfig::shareSystemConfig()->getWatchNameMaxLen();
}
} // namespace

QZ_InputBuddyNameView::QZ_InputBuddyNameView(QWidget *parent) : QZ_CustomBasePopView(parent)
{
    setObjectName(QStringLiteral("QZ_InputBuddyNameView"));
    setAttribute(Qt::WA_StyledBackground);
    // The #name selector keeps the shade on this view; a bare background rule would cascade to the
    // card and its children.
    setStyleSheet(QStringLiteral("#QZ_InputBuddyNameView { background: %1; }")
        .arg(QZ_AppColors::css(QZ_AppColors::kPopupShade)));
}

void QZ_InputBuddyNameView::popShow(const QString &name)
{
    // On the key window with the card in place before it pops in around that place.
    QWidget *window = QZ_KeyWindow::window();
    if (!parentWidget() && window) {
        setParent(window);
        resize(window->size());
    }
    createSubView();
    fadeIn();
    // Runs after createSubView because that is where the field is made. An empty name leaves the
    // field's text alone, so the placeholder shows on a fresh card.
    if (!name.isEmpty())
        mInputFiled_->setText(name.left(nameMaxLen()));
}

void QZ_InputBuddyNameView::createSubView()
{
    // The field doubles as the "already built" mark: a second popShow reuses the card and does not
    // connect the buttons twice.
    if (mInputFiled_)
        return;
    // The card needs its width first, since every frame below is computed from it and nothing lays
    // the children out again.
    placeCard(false);
    QWidget *card = mTopView();
    const int w = card->width();
    auto *title = new QLabel(QZ_Localizable::text("小伙伴名称"), card);
    title->setGeometry(20, 10, w - 40, 20);
    title->setFont(QZ_ViewStyle::systemFont(14));
    title->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(QZ_AppColors::kBodyText.name()));
    cardLine(card, QRect(0, 40, w, 1));
    mInputFiled_ = new QLineEdit(card);
    mInputFiled_->setObjectName(QStringLiteral("mInputFiled"));
    mInputFiled_->setGeometry(20, 71, w - 40, 35);
    mInputFiled_->setFont(QZ_ViewStyle::systemFont(14));
    mInputFiled_->setPlaceholderText(QZ_Localizable::text("小伙伴"));
    mInputFiled_->setStyleSheet(QStringLiteral("QLineEdit { color: %1; border: 1px solid %2; border-radius: 4px; padding: 0 6px; }")
                                    .arg(QZ_AppColors::kBodyText.name(), QZ_AppColors::kLine.name()));
    QZ_TextInputFilter::install(mInputFiled_, nameMaxLen());
    connect(mInputFiled_, &QLineEdit::textChanged, this, [this] { QZ_CommonViewMethod::limitInputWithField(nameMaxLen(), mInputFiled_); });
    connect(mInputFiled_, &QLineEdit::returnPressed, mInputFiled_, &QLineEdit::clearFocus);
    mInputFiled_->installEventFilter(this);
    cardLine(card, QRect(0, 136, w, 1));
    const auto button = [&](const char *text, int x) {
        auto *pressable = new QPushButton(QZ_Localizable::text(text), card);
        pressable->setGeometry(x, 137, w / 2, 40);
        pressable->setFont(QZ_ViewStyle::systemFont(14));
        // Pressing a button must not take focus from the field: the FocusOut would move the card
        // back to the centre between press and release, and the click could miss.
        pressable->setFocusPolicy(Qt::NoFocus);
        pressable->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; background: transparent; }")
            .arg(QZ_AppColors::kActionBlue.name()));
        return pressable;
    };
    mCancelBtn = button("取消", 0);
    mConfirmBtn = button("确定", w / 2);
    cardLine(card, QRect(w / 2, 137, 1, 40));
    connect(mCancelBtn, &QPushButton::clicked, this, [this] { cancel(); });
    connect(mConfirmBtn, &QPushButton::clicked, this, [this] { confirm(); });
}

void QZ_InputBuddyNameView::placeCard(bool editing)
{
    QRect card(0, 0, width() - 40, kCardHeight);
    // While editing, the centre is at 177 / 2 + 64 = 152, which puts the card's top at exactly 64.
    // Both positions use the same width, so the children's frames stay valid.
    card.moveCenter(QPoint(width() / 2, editing ? kCardHeight / 2 + kKeyboardTop : height() / 2));
    mTopView()->setGeometry(card);
}

bool QZ_InputBuddyNameView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == mInputFiled_ && event->type() == QEvent::FocusIn) {
        placeCard(true);
    } else if (watched == mInputFiled_ && event->type() == QEvent::FocusOut) {
        placeCard(false);
        mInputFiled_->setText(QZ_CommonMethod::deleteNonNormalInput(mInputFiled_->text()));
    }
    return QZ_CustomBasePopView::eventFilter(watched, event);
}

void QZ_InputBuddyNameView::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (mInputFiled_)
        mInputFiled_->clearFocus();
}

void QZ_InputBuddyNameView::confirm()
{
    if (mAnswered)
        return;
    // With the field focused this runs the FocusOut branch of eventFilter at once. Without focus
    // no event comes, so the text is cleaned again below; a field of spaces trims to empty and
    // leaves mAnswered false for another try.
    mInputFiled_->clearFocus();
    const QString name = QZ_CommonMethod::deleteNonNormalInput(mInputFiled_->text()).trimmed();
    if (name.isEmpty()) {
        QZ_Notifier::showPlainAlert(QZ_Localizable::text("请输入昵称"));
        return;
    }
    // Set before the signal goes out, so a slot that leads back into confirm or cancel finds the
    // question already answered.
    mAnswered = true;
    fadeOut();
    emit QZ_InputBuddyNameView_Close(true, name);
}

void QZ_InputBuddyNameView::cancel()
{
    if (mAnswered)
        return;
    mAnswered = true;
    fadeOut();
    emit QZ_InputBuddyNameView_Close(false, QString());
}
