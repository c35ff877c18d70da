#pragma once

#include "QZ_LuvetraVoiceMode.h"

#include <QList>
#include <QScrollArea>
#include <QVariantMap>

class QZ_ChatCellBase;
class QZ_ChatRowList;
class QZ_VoiceManagerment;

// The rows of the chat with one watch: its stored messages by time, then those still in flight,
// scrolled to the last row until the guardian scrolls. A chat notice changes only the rows it
// concerns: the message it names is added from the store, the messages in flight are brought up to
// date; a notice that names nothing has every row compared with the store. A swipe deletes a
// message of this watch with its own files.
class QZ_ChatMessageTable : public QScrollArea {
    Q_OBJECT
public:
    // device: the watch's record (its imei and wearer).
    QZ_ChatMessageTable(const QVariantMap &device, QWidget *parent);

    static qreal rowHeightFor(const QZ_LuvetraVoiceMode &voice);

    // Every row compared with the conversation as stored and in flight.
    void showVoiceRecord();
    // The rows of the messages in flight brought up to date (a message was just handed over).
    void showInFlight();
    // A chat notice: {"msg"[, "imei", "voiceId" of the message just stored]}.
    void qzVoiceNotification(const QVariantMap &userInfo);

    int numberOfRows() const;
    QList<QZ_LuvetraVoiceMode> messages() const;
    QZ_ChatCellBase *cellAt(int row) const;
    QZ_ChatRowList *rowList() const { return mRowList; }
    bool isScrolledToLastRow() const;
    void scrollToLastRow();
    // Every row laid out again at the table's width.
    void layoutRows();
    // The swipe's delete: refused for a message still sending or arriving.
    void commitDeleteRow(int row);

signals:
    void rowTapped(int row);

private:
    static QZ_ChatCellBase *makeCell(const QZ_LuvetraVoiceMode &voice, QWidget *parent);
    // The engine's current watch is this table's.
    QZ_VoiceManagerment *exchangeOfThisWatch() const;
    void insertStored(const QZ_LuvetraVoiceMode &voice);
    void fitRowsToTable();

    QVariantMap mDevice;
    QWidget *mRows;
    QZ_ChatRowList *mRowList;
    int mStoredRows = 0; // the first rows are the stored messages, the rest those in flight
    bool mStickToLastRow = false; // until the guardian scrolls, a new range keeps the last row in view
};
