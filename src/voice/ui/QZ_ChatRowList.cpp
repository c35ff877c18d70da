#include "QZ_ChatRowList.h"

#include "QZ_ChatCellBase.h"

#include <QWidget>

#include <utility>

QZ_ChatRowList::QZ_ChatRowList(QWidget *rows, CellFactory makeCell, HeightOf heightOf)
    : QObject(rows)
    , mRows(rows)
    , mMakeCell(std::move(makeCell))
    , mHeightOf(std::move(heightOf))
{
}

bool QZ_ChatRowList::showsTheSame(const QZ_LuvetraVoiceMode &shown, const QZ_LuvetraVoiceMode &now)
{
    return shown.mSourceType == now.mSourceType && shown.mVoiceState == now.mVoiceState
           && shown.mIsPlayed == now.mIsPlayed && shown.mVoiceTime == now.mVoiceTime
           && shown.mSendingTime == now.mSendingTime && shown.mVoiceDuration == now.mVoiceDuration
           && shown.mVoiceWavPath == now.mVoiceWavPath && shown.mVoiceAmrPath == now.mVoiceAmrPath
           && shown.mImei == now.mImei;
}

QZ_ChatCellBase *QZ_ChatRowList::cellAt(int row) const
{
    return row >= 0 && row < mCells.size() ? mCells.at(row) : nullptr;
}

int QZ_ChatRowList::rowOf(const QZ_ChatCellBase *cell) const
{
    // Rows that change are near the end: look there first.
    for (qsizetype row = mCells.size() - 1; row >= 0; --row)
        if (mCells.at(row) == cell)
            return int(row);
    return -1;
}

const QZ_LuvetraVoiceMode &QZ_ChatRowList::messageAt(int row) const
{
    return mCells.at(row)->mLuvetraVoice();
}

QZ_ChatCellBase *QZ_ChatRowList::makeCell(const QZ_LuvetraVoiceMode &message)
{
    QZ_ChatCellBase *cell = mMakeCell(message, mRows);
    cell->resize(mRows->width(), mHeightOf(message));
    cell->setMLuvetraVoice(message);
    connect(cell, &QZ_ChatCellBase::selected, this, [this, cell] { emit selected(cell); });
    connect(cell, &QZ_ChatCellBase::deleteRequested, this, [this, cell] { emit deleteRequested(cell); });
    mByKey.insert(keyOf(message), cell);
    cell->show();
    return cell;
}

void QZ_ChatRowList::replaceFrom(int first, const QList<QZ_LuvetraVoiceMode> &messages)
{
    first = qBound(0, first, count());
    // The cells of the rows replaced, by message; what is left of them at the end goes.
    QHash<Key, QZ_ChatCellBase *> old;
    for (qsizetype row = first; row < mCells.size(); ++row)
        old.insert(keyOf(mCells.at(row)->mLuvetraVoice()), mCells.at(row));
    mCells.resize(first);
    mTops.resize(first);
    for (const QZ_LuvetraVoiceMode &message : messages) {
        const Key key = keyOf(message);
        QZ_ChatCellBase *cell = old.take(key);
        if (cell && cell->mLuvetraVoice().mSourceType != message.mSourceType) {
            // Another kind of message now (a text announced as a position): another kind of cell.
            mByKey.remove(key);
            delete cell;
            cell = nullptr;
        }
        if (!cell && mByKey.contains(key)) {
            continue; // shown above already: a message is listed once
        } else if (!cell) {
            cell = makeCell(message);
        } else if (!showsTheSame(cell->mLuvetraVoice(), message)) {
            if (cell->height() != mHeightOf(message))
                cell->resize(cell->width(), mHeightOf(message));
            cell->setMLuvetraVoice(message);
        }
        mCells.append(cell);
        mTops.append(0);
    }
    for (QZ_ChatCellBase *gone : std::as_const(old)) {
        mByKey.remove(keyOf(gone->mLuvetraVoice()));
        delete gone;
    }
    placeFrom(first);
}

void QZ_ChatRowList::insert(int row, const QZ_LuvetraVoiceMode &message)
{
    if (mByKey.contains(keyOf(message)))
        return;
    row = qBound(0, row, count());
    mCells.insert(row, makeCell(message));
    mTops.insert(row, 0);
    placeFrom(row);
}

void QZ_ChatRowList::remove(int row)
{
    if (row < 0 || row >= count())
        return;
    QZ_ChatCellBase *cell = mCells.takeAt(row);
    mTops.removeAt(row);
    mByKey.remove(keyOf(cell->mLuvetraVoice()));
    delete cell;
    placeFrom(row);
}

void QZ_ChatRowList::update(int row, const QZ_LuvetraVoiceMode &message)
{
    QZ_ChatCellBase *cell = cellAt(row);
    if (!cell)
        return;
    const int height = cell->height();
    cell->resize(cell->width(), mHeightOf(message));
    cell->setMLuvetraVoice(message);
    if (height != cell->height())
        placeFrom(row + 1);
}

void QZ_ChatRowList::relayout()
{
    const int width = mRows->width();
    for (QZ_ChatCellBase *cell : std::as_const(mCells))
        cell->resize(width, cell->height());
    placeFrom(0);
}

void QZ_ChatRowList::placeFrom(int first)
{
    int y = first > 0 ? mTops.at(first - 1) + mCells.at(first - 1)->height() : 0;
    const int width = mRows->width();
    for (qsizetype row = first; row < mCells.size(); ++row) {
        QZ_ChatCellBase *cell = mCells.at(row);
        mTops[row] = y;
        if (cell->pos() != QPoint(0, y) || cell->width() != width)
            cell->setGeometry(0, y, width, cell->height());
        y += cell->height();
    }
    mHeight = y;
    mRows->resize(width, mHeight);
}
