#pragma once

#include "QZ_LuvetraVoiceMode.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>

#include <functional>

class QWidget;
class QZ_ChatCellBase;

// The chat's rows: one cell widget per message, stacked top to bottom in a rows widget, each known
// by its message (direction and id). A change touches only the rows it names: a message inserted
// gets a new cell and moves the rows below it, a message that changed is laid out again in its own
// cell, and an unchanged message keeps its cell as it is, animation and all.
class QZ_ChatRowList : public QObject {
    Q_OBJECT
public:
    using Key = QPair<bool, QString>; // received, message id
    using CellFactory = std::function<QZ_ChatCellBase *(const QZ_LuvetraVoiceMode &, QWidget *parent)>;
    using HeightOf = std::function<int(const QZ_LuvetraVoiceMode &)>;

    QZ_ChatRowList(QWidget *rows, CellFactory makeCell, HeightOf heightOf);

    static Key keyOf(const QZ_LuvetraVoiceMode &voice) { return {voice.mIsRecieved, voice.mVoiceId}; }
    // Whether a cell showing the one must be laid out again to show the other.
    static bool showsTheSame(const QZ_LuvetraVoiceMode &shown, const QZ_LuvetraVoiceMode &now);

    int count() const { return int(mCells.size()); }
    QZ_ChatCellBase *cellAt(int row) const;
    QZ_ChatCellBase *cellOf(const Key &key) const { return mByKey.value(key); }
    int rowOf(const QZ_ChatCellBase *cell) const;
    const QZ_LuvetraVoiceMode &messageAt(int row) const;
    int contentHeight() const { return mHeight; }

    // The rows from first on become these messages, in this order: each keeps the cell it had
    // among them (laid out again only when its message changed), the others are made or removed.
    void replaceFrom(int first, const QList<QZ_LuvetraVoiceMode> &messages);
    void insert(int row, const QZ_LuvetraVoiceMode &message);
    void remove(int row);
    // The message of the row changed (the screen marked it played): its cell shows it.
    void update(int row, const QZ_LuvetraVoiceMode &message);
    // Every row laid out again at the rows widget's width.
    void relayout();

signals:
    void selected(QZ_ChatCellBase *cell);
    void deleteRequested(QZ_ChatCellBase *cell);

private:
    QZ_ChatCellBase *makeCell(const QZ_LuvetraVoiceMode &message);
    // Positions of the rows from first on, from the bottom of the row above.
    void placeFrom(int first);

    QWidget *mRows;
    CellFactory mMakeCell;
    HeightOf mHeightOf;
    QList<QZ_ChatCellBase *> mCells;
    QList<int> mTops;
    QHash<Key, QZ_ChatCellBase *> mByKey;
    int mHeight = 0;
};
