#pragma once

#include "QZ_LuvetraVoiceMode.h"

#include <QList>
#include <QPair>
#include <QSet>

#include <functional>

// The chat's rows as data: the messages in their order, each known by its message (direction and
// id), with the height of its row. A row's height is taken from its message once, when it is first
// needed in sight; until then a text row counts as one line.
class QZ_ChatRowList {
public:
    using Key = QPair<bool, QString>; // received, message id
    using HeightOf = std::function<int(const QZ_LuvetraVoiceMode &)>;

    // heightOf: the row's height for a message; estimateOf: a cheap stand-in until it is measured.
    QZ_ChatRowList(HeightOf heightOf, HeightOf estimateOf);

    static Key keyOf(const QZ_LuvetraVoiceMode &voice) { return {voice.mIsRecieved, voice.mVoiceId}; }
    // Whether a row showing the one must be filled again to show the other.
    static bool showsTheSame(const QZ_LuvetraVoiceMode &shown, const QZ_LuvetraVoiceMode &now);

    int count() const { return int(mRows.size()); }
    const QZ_LuvetraVoiceMode &messageAt(int row) const { return mRows.at(row).message; }
    // The row of the message, looked for from the end where rows change; -1 when it is not listed.
    int rowOf(const Key &key) const;
    bool lists(const Key &key) const { return mListed.contains(key); }
    QList<QZ_LuvetraVoiceMode> messages() const;

    // The messages in this order, each listed once.
    void reset(const QList<QZ_LuvetraVoiceMode> &messages);
    void insert(int row, const QZ_LuvetraVoiceMode &message);
    // Those of the messages not listed yet, before the row; returns how many.
    int insert(int row, const QList<QZ_LuvetraVoiceMode> &messages);
    void remove(int row);
    // The message of the row as it is now; its height is measured again when its kind or
    // text changed.
    void update(int row, const QZ_LuvetraVoiceMode &message);

    // The row's height as measured, else its estimate.
    int knownHeight(int row) const;
    // The row's height, measured now if it was not yet.
    int measuredHeight(int row);

private:
    struct Row {
        QZ_LuvetraVoiceMode message;
        int height = 0; // 0: not measured yet
    };

    HeightOf mHeightOf;
    HeightOf mEstimateOf;
    QList<Row> mRows;
    QSet<Key> mListed; // the keys of mRows: a message not listed is known so at once
};
