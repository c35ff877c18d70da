/*
 * Paints every suggestion row by filling one shared, hidden cell with the row's texts and
 * rendering it at the row's place, so the cell holds only what was painted last.
 */
#include "QZ_MapSearchRowDelegate.h"

#include "QZ_MapSearchTableViewCell.h"

#include <QLabel>
#include <QPainter>

QZ_MapSearchRowDelegate::QZ_MapSearchRowDelegate(QObject *parent)
    : QStyledItemDelegate(parent), mCell(new QZ_MapSearchTableViewCell)
{
}

QZ_MapSearchRowDelegate::~QZ_MapSearchRowDelegate()
{
    // The cell was made without a parent, so nothing else deletes it.
    delete mCell;
}

void QZ_MapSearchRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    mCell->unitTitleLabel()->setText(index.data(Qt::DisplayRole).toString());
    mCell->unitContentLabel()->setText(index.data(kDetailRole).toString());
    mCell->resize(option.rect.width(), QZ_MapSearchTableViewCell::kHeight);
    painter->save();
    // DrawChildren alone leaves out the cell's own background, so what lies behind the labels
    // stays visible.
    mCell->render(painter, option.rect.topLeft(), {}, QWidget::DrawChildren);
    painter->restore();
}

QSize QZ_MapSearchRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return {option.rect.width(), QZ_MapSearchTableViewCell::kHeight};
}
