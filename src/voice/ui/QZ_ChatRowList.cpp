/*
 * Keeps the chat's messages in display order, with a set of their keys beside the rows and a
 * height cached in each row. Inserting, removing and resetting change rows and set together,
 * because lists() and rowOf() answer from the set first. Heights start at 0 and are filled in by
 * measuredHeight, while knownHeight never measures.
 */
#include "QZ_ChatRowList.h"

#include <algorithm>
#include <utility>

QZ_ChatRowList::QZ_ChatRowList(HeightOf heightOf, HeightOf estimateOf)
    : mHeightOf(std::move(heightOf)), mEstimateOf(std::move(estimateOf))
{
}

// Direction and id are not compared, so the answer is meant for two states of the message with one
// key.
bool QZ_ChatRowList::showsTheSame(const QZ_LuvetraVoiceMode &shown, const QZ_LuvetraVoiceMode &now)
{
    return shown.mSourceType == now.mSourceType && shown.mVoiceState == now.mVoiceState
           && shown.mIsPlayed == now.mIsPlayed && shown.mVoiceTime == now.mVoiceTime
           && shown.mSendingTime == now.mSendingTime && shown.mVoiceDuration == now.mVoiceDuration
           && shown.mVoiceWavPath == now.mVoiceWavPath && shown.mVoiceAmrPath == now.mVoiceAmrPath
           && shown.mImei == now.mImei;
}

int QZ_ChatRowList::rowOf(const Key &key) const
{
    if (!lists(key))
        return -1;
    for (qsizetype row = mRows.size() - 1; row >= 0; --row) {
        const QZ_LuvetraVoiceMode &message = mRows.at(row).message;
        if (message.mIsRecieved == key.first && message.mVoiceId == key.second)
            return int(row);
    }
    return -1;
}

QList<QZ_LuvetraVoiceMode> QZ_ChatRowList::messages() const
{
    QList<QZ_LuvetraVoiceMode> all;
    all.reserve(mRows.size());
    for (const Row &row : mRows)
        all.append(row.message);
    return all;
}

void QZ_ChatRowList::reset(const QList<QZ_LuvetraVoiceMode> &messages)
{
    mRows.clear();
    mListed.clear();
    insert(0, messages);
}

// Does not look for duplicates: check lists() first, or two rows would share one key and removing
// either would unlist both.
void QZ_ChatRowList::insert(int row, const QZ_LuvetraVoiceMode &message)
{
    mListed.insert(keyOf(message));
    mRows.insert(row, {message, 0});
}

int QZ_ChatRowList::insert(int row, const QList<QZ_LuvetraVoiceMode> &messages)
{
    QList<Row> added;
    added.reserve(messages.size());
    for (const QZ_LuvetraVoiceMode &message : messages) {
        const Key key = keyOf(message);
        if (lists(key))
            continue;
        // Listing the key at once also skips a repeat within the same batch.
        mListed.insert(key);
        added.append({message, 0});
    }
    // Opens the whole gap in one go, so later rows shift once. With three messages for row 2, one
    // already listed, rows 2 and 3 are filled and 2 is returned.
    mRows.insert(row, added.size(), Row{});
    std::move(added.begin(), added.end(), mRows.begin() + row);
    return int(added.size());
}

void QZ_ChatRowList::remove(int row)
{
    mListed.remove(keyOf(mRows.at(row).message));
    mRows.removeAt(row);
}

// The key set is left alone, so the new message must have the direction and id of the one it
// replaces.
void QZ_ChatRowList::update(int row, const QZ_LuvetraVoiceMode &message)
{
    Row &changed = mRows[row];
    // The height follows the kind and the text alone: a new state keeps it.
    if (changed.message.mSourceType != message.mSourceType || changed.message.mVoiceWavPath != message.mVoiceWavPath)
        changed.height = 0;
    changed.message = message;
}

int QZ_ChatRowList::knownHeight(int row) const
{
    const Row &shown = mRows.at(row);
    return shown.height > 0 ? shown.height : mEstimateOf(shown.message);
}

int QZ_ChatRowList::measuredHeight(int row)
{
    Row &shown = mRows[row];
    if (shown.height <= 0)
        shown.height = mHeightOf(shown.message);
    return shown.height;
}
