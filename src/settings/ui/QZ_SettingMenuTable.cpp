/*
 * Builds a scrolling column of rows from the row counts and the cell provider. reloadData moves
 * the shown cells into pools kept by reuse identifier, then asks the provider for each row, which
 * may draw on those pools. mShown records the cells by section, and both cell lookups and taps are
 * resolved through it. Setting the counts or the provider changes nothing on screen until the next
 * reload.
 */
#include "QZ_SettingMenuTable.h"

#include "QZ_SettingTableViewCell.h"

#include <QVBoxLayout>

namespace {
constexpr int kHeaderHeight = 1;
constexpr int kFooterHeight = 14;
} // namespace

QZ_SettingMenuTable::QZ_SettingMenuTable(QWidget *parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    // Scrolled by touch or wheel, as on the phone: no bar takes the rows' width.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    mContent = new QWidget;
    mContent->setAutoFillBackground(false);
    mLayout = new QVBoxLayout(mContent);
    mLayout->setContentsMargins(0, 0, 0, 0);
    mLayout->setSpacing(0);
    setWidget(mContent);
}

QZ_SettingTableViewCell *QZ_SettingMenuTable::dequeueReusableCellWithIdentifier(const QString &identifier)
{
    QList<QZ_SettingTableViewCell *> &pool = mReusable[identifier];
    // Taking the cell out of the pool keeps it from serving two rows at once.
    return pool.isEmpty() ? nullptr : pool.takeLast();
}

QZ_SettingTableViewCell *QZ_SettingMenuTable::cellForRowAtIndexPath(int section, int row) const
{
    // value() makes an index out of range give nullptr.
    return mShown.value(section).value(row);
}

void QZ_SettingMenuTable::watchTaps(QZ_SettingTableViewCell *cell)
{
    // Once per cell, whichever rows it shows later.
    static const char kWatched[] = "qzTapsWatched";
    // Reloads pass the same cell here again; a second connection would report each tap twice.
    if (cell->property(kWatched).toBool())
        return;
    cell->setProperty(kWatched, true);
    connect(cell, &QZ_SettingTableViewCell::tapped, this, [this, cell] {
        // The position is looked up at the tap, because the cell may have moved to another row
        // since it was connected.
        for (int section = 0; section < mShown.size(); ++section) {
            const qsizetype row = mShown.at(section).indexOf(cell);
            if (row >= 0) {
                emit didSelectRowAtIndexPath(section, int(row));
                return;
            }
        }
    });
}

void QZ_SettingMenuTable::reloadData()
{
    // Deleting a layout item leaves its widget alive, so the cells can go on to the pools.
    while (QLayoutItem *item = mLayout->takeAt(0))
        delete item;
    for (const QList<QZ_SettingTableViewCell *> &section : std::as_const(mShown)) {
        for (QZ_SettingTableViewCell *cell : section) {
            cell->hide();
            mReusable[cell->reuseIdentifier()].append(cell);
        }
    }
    mShown.clear();
    if (!mProvider)
        return;
    for (int section = 0; section < numberOfSections(); ++section) {
        mLayout->addSpacing(kHeaderHeight);
        QList<QZ_SettingTableViewCell *> cells;
        const int rows = numberOfRowsInSection(section);
        for (int row = 0; row < rows; ++row) {
            QZ_SettingTableViewCell *cell = mProvider(section, row);
            if (!cell)
                continue;
            cell->setParent(mContent);
            cell->setSelected(false);
            // In a section of three, rows 0 and 1 get the line and row 2 does not.
            cell->setSeparatorShown(row + 1 < rows);
            watchTaps(cell);
            mLayout->addWidget(cell);
            cell->show();
            cells << cell;
        }
        mShown << cells;
        mLayout->addSpacing(kFooterHeight);
    }
    // Takes the spare height, so a short menu stays at the top.
    mLayout->addStretch(1);
}
