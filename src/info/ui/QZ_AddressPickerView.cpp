/*
 * Builds a wheel with a two-button bar on a panel laid over the given screen, and ends its own
 * life once that panel has slid away. The constructor does the whole set-up and starts the slide
 * in. Either button leads to slideOut, and the panel's slideDownFinished signal then releases
 * panel and picker together.
 */
#include "QZ_AddressPickerView.h"

#include "QZ_AppColors.h"
#include "QZ_Localizable.h"
#include "QZ_PickerPanel.h"

#include <QHBoxLayout>
#include <QPushButton>

QZ_AddressPickerView::QZ_AddressPickerView(const QStringList &rows, QWidget *screen) : QObject(screen)
{
    // The panel covers the screen, so the form below takes no touches while a row is picked.
    mPanel = new QZ_PickerPanel(QZ_PickerPanel::Form::List, kWheelHeight, screen->height(), screen);
    mPanel->setObjectName(QStringLiteral("QZ_AddressPickerView"));
    mPanel->setSlideMsecs(kSlideMsecs);
    mPanel->setPickerColors(QColor(240, 240, 240), Qt::black);
    mPanel->setColumns({rows});
    // The toolbar stands on the wheel's top edge.
    auto *toolbar = new QWidget(mPanel);
    toolbar->setObjectName(QStringLiteral("toolbar"));
    toolbar->setAttribute(Qt::WA_StyledBackground);
    toolbar->setStyleSheet(QStringLiteral("#toolbar { background: rgb(247, 247, 247); border-top: 1px solid %1; }")
        .arg(QZ_AppColors::kLine.name()));
    // Measured up from the panel's bottom: with a height of 640 the bar starts at 640 - 180 - 44 =
    // 416 and ends at 460, where the wheel begins.
    toolbar->setGeometry(0, mPanel->height() - kWheelHeight - kToolbarHeight, screen->width(), kToolbarHeight);
    auto *row = new QHBoxLayout(toolbar);
    row->setContentsMargins(12, 0, 12, 0);
    mCancel = new QPushButton(QZ_Localizable::text("取消"), toolbar);
    mDone = new QPushButton(QZ_Localizable::text("确定"), toolbar);
    for (QPushButton *button : {mCancel, mDone})
        button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1; font-size: 16px; }")
            .arg(QZ_AppColors::kActionBlue.name()));
    row->addWidget(mCancel);
    row->addStretch(1);
    row->addWidget(mDone);
    // The panel is shown from its start: a child added later shows only when told.
    toolbar->show();
    toolbar->raise();
    connect(mCancel, &QPushButton::clicked, this, &QZ_AddressPickerView::cancelAction);
    connect(mDone, &QPushButton::clicked, this, &QZ_AddressPickerView::doneAction);
    // deleteLater is needed because the panel is still emitting this signal when the lambda runs.
    connect(mPanel, &QZ_PickerPanel::slideDownFinished, this, [this] {
        mPanel->deleteLater();
        deleteLater();
    });
    showPickerView();
}

void QZ_AddressPickerView::showPickerView()
{
    mPanel->raise();
    mPanel->slideUp();
}

void QZ_AddressPickerView::cancelAction()
{
    slideOut();
}

void QZ_AddressPickerView::doneAction()
{
    // Read and reported before the slide starts, while the panel still exists; 0 is the single
    // column set in the constructor.
    emit finishSelect(mPanel->selectedRow(0));
    slideOut();
}

void QZ_AddressPickerView::slideOut()
{
    // Disabled first, so a second tap during the slide cannot report a row again.
    mCancel->setEnabled(false);
    mDone->setEnabled(false);
    mPanel->slideDown();
}
