#pragma once

#include <QStyledItemDelegate>

class QZ_MapSearchTableViewCell;

// Draws the suggestion rows of the search list with one cell that is never shown: the title is
// the row's display text, the detail its kDetailRole. However many rows there are, only the
// visible ones are drawn and no widget is made per row.
class QZ_MapSearchRowDelegate : public QStyledItemDelegate {
public:
    static constexpr int kDetailRole = Qt::UserRole + 1;

    explicit QZ_MapSearchRowDelegate(QObject *parent = nullptr);
    ~QZ_MapSearchRowDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QZ_MapSearchTableViewCell *mCell;
};
