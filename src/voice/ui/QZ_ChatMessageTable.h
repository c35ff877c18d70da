#pragma once

#include "QZ_ChatRowList.h"
#include "QZ_LuvetraVoiceMode.h"
#include "QZ_RecycledRowList.h"

#include <QList>
#include <QVariantMap>

class QZ_ChatCellBase;
class QZ_VoiceManagerment;
struct QZ_ChatChanged;

// The rows of the chat with one watch: its stored messages by time, then those still in flight,
// scrolled to the last row until the guardian scrolls. Only the rows in sight have a cell; a text
// row's height is measured as it comes into sight. The stored messages are read from the newest, a
// page at a time: the page before is read as the guardian scrolls near the first row listed. A chat notice changes only the rows it
// concerns: the message it names is added from the store, the messages in flight are brought up to
// date; a notice that names nothing has every row compared with the store. A swipe deletes a
// message of this watch with its own files.
class QZ_ChatMessageTable : public QZ_RecycledRowList {
    Q_OBJECT
public:
    static constexpr int kPageRows = 50;

    // device: the watch's record (its imei and wearer).
    QZ_ChatMessageTable(const QVariantMap &device, QWidget *parent);

    static qreal rowHeightFor(const QZ_LuvetraVoiceMode &voice);

    // Every row compared with the conversation as stored and in flight.
    void showVoiceRecord();
    // The rows of the messages in flight brought up to date (a message was just handed over).
    void showInFlight();
    // A chat notice, which may name the message just stored.
    void qzVoiceNotification(const QZ_ChatChanged &change);

    // The rows listed so far (the stored messages read, then those in flight).
    int numberOfRows() const { return mRows.count(); }
    // Stored messages before the first row listed are still to be read.
    bool hasEarlierStored() const { return mEarlierStored; }
    QList<QZ_LuvetraVoiceMode> messages() const { return mRows.messages(); }
    const QZ_LuvetraVoiceMode &messageAt(int row) const { return mRows.messageAt(row); }
    // The cell showing the row or the message, nullptr while it is out of sight.
    QZ_ChatCellBase *cellAt(int row) const;
    QZ_ChatCellBase *cellOf(const QZ_ChatRowList::Key &key) const;
    // The message of the row changed (the screen marked it played): its row alone shows it.
    void updateMessage(int row, const QZ_LuvetraVoiceMode &voice);
    bool isScrolledToLastRow() const;
    void scrollToLastRow();
    // The swipe's delete: refused for a message still sending or arriving.
    void commitDeleteRow(int row);

signals:
    void rowTapped(int row);

private:
    enum Kind { TextKind, PhotoKind, EmoticonKind, PositionKind, VoiceKind };
    static Kind kindOf(const QZ_LuvetraVoiceMode &voice);
    QWidget *makeCell(int kind, QWidget *parent);
    void fillCell(QWidget *cell, int row);
    // The engine's current watch is this table's.
    QZ_VoiceManagerment *exchangeOfThisWatch() const;
    // The rows from first on become these messages, in this order: each unchanged row keeps its
    // cell as it is, animation and all.
    void replaceFrom(int first, const QList<QZ_LuvetraVoiceMode> &messages);
    void insertRow(int row, const QZ_LuvetraVoiceMode &voice);
    void removeRow(int row);
    void insertStored(const QZ_LuvetraVoiceMode &voice);
    // The page of stored messages before the first row, above it; the rows in sight stay put.
    void showEarlierStored();

    QVariantMap mDevice;
    QZ_ChatRowList mRows;
    int mStoredRows = 0; // the first rows are the stored messages, the rest those in flight
    bool mEarlierStored = false;
    bool mReadingEarlier = false;
    bool mStickToLastRow = false; // until the guardian scrolls, a new range keeps the last row in view
};
