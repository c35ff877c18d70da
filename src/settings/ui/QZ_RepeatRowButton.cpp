/*
 * Builds a button whose face is three labels in a row instead of its own text; showMask turns a
 * weekday mask into words for the middle label.
 */
#include "QZ_RepeatRowButton.h"

#include "QZ_AppColors.h"
#include "QZ_CommonMethod.h"
#include "QZ_Localizable.h"
#include "QZ_ViewStyle.h"

#include <QHBoxLayout>
#include <QLabel>

QZ_RepeatRowButton::QZ_RepeatRowButton(QWidget *parent) : QPushButton(parent)
{
    // A push button sizes itself from its own text and icon, not from a layout inside it, so the
    // height is fixed here.
    setFixedHeight(40);
    setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto *title = new QLabel(QZ_Localizable::text("重复时间") + QLatin1Char(':'), this);
    title->setStyleSheet(QStringLiteral("font-size: 14pt;"));
    row->addWidget(title);
    mRepeatLabel = new QLabel(this);
    mRepeatLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    mRepeatLabel->setStyleSheet(QStringLiteral("color: %1; font-size: 12pt;").arg(QZ_AppColors::kHintText.name()));
    // The stretch gives this label all the spare width, so its right-aligned text ends beside the
    // arrow.
    row->addWidget(mRepeatLabel, 1);
    auto *arrow = new QLabel(this);
    arrow->setPixmap(QZ_ViewStyle::image(QStringLiteral("qz_arrow_right.png")));
    row->addWidget(arrow);
    // The labels cover the button; without this a press on one would not go straight to the
    // button.
    for (QLabel *label : {title, mRepeatLabel, arrow})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void QZ_RepeatRowButton::showMask(const QString &mask)
{
    const QString text = QZ_CommonMethod::repeatTimeToRepeatTextFromDay(mask, 1);
    QFont font = mRepeatLabel->font();
    font.setPointSizeF(text.size() > 14 ? 9 : 12);
    mRepeatLabel->setFont(font);
    mRepeatLabel->setText(text);
}
