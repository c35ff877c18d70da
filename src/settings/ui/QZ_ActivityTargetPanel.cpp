/*
 * Builds a shaded overlay that covers its page and holds a centred card with the number field and
 * two buttons. The panel neither checks the number nor closes itself: clicks are passed on as
 * cancelled and confirmed, and whoever opened it reads field() and disposes of it. An event filter
 * on the page keeps the overlay at the page's size.
 */
#include "QZ_ActivityTargetPanel.h"

#include "QZ_AppColors.h"
#include "QZ_Localizable.h"
#include "QZ_TextInputFilter.h"
#include "QZ_ViewStyle.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kCardWidth = 290;
}

QZ_ActivityTargetPanel::QZ_ActivityTargetPanel(QWidget *page) : QWidget(page)
{
    setObjectName(QStringLiteral("activityTargetPanel"));
    // No layout manages the panel, so its size is copied here once and then followed through the
    // event filter.
    setGeometry(page->rect());
    page->installEventFilter(this);

    auto *card = new QWidget(this);
    card->setObjectName(QStringLiteral("targetCard"));
    card->setFixedWidth(kCardWidth);
    card->setAttribute(Qt::WA_StyledBackground);
    // The ID selector confines the white background and rounded corners to the card; a bare rule
    // would pass to its children as well.
    card->setStyleSheet(QStringLiteral("#targetCard { background: white; border-radius: 8px; }"));

    auto *title = new QLabel(QZ_Localizable::text("请给孩子设定一个目标值如:1000步"), card);
    title->setWordWrap(true);
    title->setAlignment(Qt::AlignCenter);
    title->setFont(QZ_ViewStyle::systemFont(15));

    mField = new QLineEdit(card);
    mField->setObjectName(QStringLiteral("targetField"));
    mField->setAlignment(Qt::AlignCenter);
    mField->setFont(QZ_ViewStyle::systemFont(18));
    // Only a hint to on-screen keyboards. Other characters can still be typed, so the reader of
    // the field has to validate the text.
    mField->setInputMethodHints(Qt::ImhDigitsOnly);
    QZ_TextInputFilter::install(mField, kMaxLength);
    auto *unit = new QLabel(QZ_Localizable::text("步"), card);
    auto *fieldRow = new QHBoxLayout;
    fieldRow->addWidget(mField, 1);
    fieldRow->addWidget(unit);

    mCancel = new QPushButton(QZ_Localizable::text("取消"), card);
    mConfirm = new QPushButton(QZ_Localizable::text("确定"), card);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {mCancel, mConfirm}) {
        button->setMinimumHeight(36);
        buttons->addWidget(button);
    }
    mConfirm->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 4px; }")
                                .arg(QZ_ViewStyle::accentColor().name()));
    connect(mCancel, &QPushButton::clicked, this, &QZ_ActivityTargetPanel::cancelled);
    connect(mConfirm, &QPushButton::clicked, this, &QZ_ActivityTargetPanel::confirmed);
    // The return key ends editing only.
    connect(mField, &QLineEdit::returnPressed, mField, &QWidget::clearFocus);

    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(20, 20, 20, 16);
    column->setSpacing(16);
    column->addWidget(title);
    column->addLayout(fieldRow);
    column->addLayout(buttons);

    auto *centre = new QVBoxLayout(this);
    // Stretches of 1 above and 2 below put the card over the middle: 300 spare pixels become 100
    // above and 200 below.
    centre->addStretch(1);
    centre->addWidget(card, 0, Qt::AlignHCenter);
    centre->addStretch(2);
}

void QZ_ActivityTargetPanel::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), QZ_AppColors::kPanelShade);
}

bool QZ_ActivityTargetPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Only the page's resize matters; the shade would otherwise leave part of an enlarged page
    // uncovered.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    // The base class returns false, so the page still handles its own events.
    return QWidget::eventFilter(watched, event);
}
