/*
 * Checks the chat screen from opening to deletion: its listing, partial updates, scrolling,
 * playback, place picker, snapshot viewer and snapshot hint. Messages come from two sides:
 * ChatFixture::store() puts them in the database, while the exchange adds those in flight or
 * received through parsed frames. The link reports itself open but drops what it is given, so a
 * sent message keeps its sending state until a test feeds in the answers or lets the timeout pass.
 * Timers run on virtual time, which lets the tests check the last millisecond before an effect.
 * Many tests also use a second watch to show that its messages stay out of this chat.
 */
#include "ChatFixture.h"
#include "QZTest.h"
#include "QZ_CardAnimation.h"
#include "QZ_ChatBottomBar.h"
#include "QZ_ChatTextTableViewCell.h"
#include "QZ_ChatCellBase.h"
#include "QZ_CheckCaptureView.h"
#include "QZ_Clock.h"
#include "QZ_GifView.h"
#include "QZ_Preferences.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_TellCpatureView.h"
#include "QZ_TouchScrolling.h"
#include "QZ_Timing.h"
#include "QZ_VoiceCapturePicCell.h"
#include "QZ_VoiceConverter.h"
#include "QZ_VoiceNotices.h"
#include "QZ_VoiceOutbox.h"
#include "QZ_VoiceScreens.h"
#include "QZ_VoiceTableViewCell.h"
#include "QZ_WavFormat.h"
#include "WindowInput.h"

#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>

namespace {
QZ_GlobalData *data()
{
    return QZ_GlobalData::shareQZData();
}

// A received voice message of one second whose AMR file exists and whose WAV was never made.
QZ_LuvetraVoiceMode unconvertedVoice(const QString &id, const QString &time)
{
    // One second of sound: 8000 samples at 8000 per second. The WAV exists just to be converted.
    ChatFixture::writeFile(data()->getLuvetraVoicePath() + id + ".wav", QZ_WavFormat::write(QVector<qint16>(8000, 500)));
    const QString amr = QZ_VoiceConverter::wavToAmr(id + ".wav");
    // With the WAV gone and no WAV name set on the message, playing it has to start from the AMR
    // file.
    QFile::remove(data()->getLuvetraVoicePath() + id + ".wav");
    QZ_LuvetraVoiceMode voice = ChatFixture::message(id, "DF", time, true);
    voice.mVoiceAmrPath = amr;
    voice.mVoiceDuration = 1;
    return voice;
}

// A voice that can be played as it is: its WAV is written, while the AMR is merely named. The 4 *
// 8000 samples match the duration of 4 s, which the playback tests count down to the millisecond.
QZ_LuvetraVoiceMode sentVoice(const QString &id, const QString &time)
{
    QZ_LuvetraVoiceMode voice = ChatFixture::message(id, "DF", time, false);
    voice.mVoiceWavPath = id + ".wav";
    voice.mVoiceAmrPath = id + ".amr";
    voice.mVoiceDuration = 4;
    ChatFixture::writeFile(data()->getLuvetraVoicePath() + voice.mVoiceWavPath, QZ_WavFormat::write(QVector<qint16>(4 * 8000, 300)));
    return voice;
}

// The same record serves as a position or not by its kind alone: 0 opens the place picker, 1 is a
// text and does not, although the coordinates are there in both.
QString positionRecord(int txtType)
{
    return QStringLiteral("{\"txtType\":%1,\"lat\":22.54,\"lon\":114.06,\"address\":\"深圳市福田区\"}").arg(txtType);
}

// Gives null for a row of another kind as well as for a row without a cell, so callers that are
// not sure of the row have to check the result.
QZ_VoiceTableViewCell *voiceCell(QZ_VoiceViewController *chat, int row)
{
    return qobject_cast<QZ_VoiceTableViewCell *>(chat->tableView()->cellAt(row));
}

// A tap on the row as the platform delivers it: through the window, below the row's bubble.
void tapRow(QWidget *window, QZ_VoiceViewController *chat, int row)
{
    // Rows out of sight have no cell, so the row tapped has to be in sight.
    QZ_ChatCellBase *cell = chat->tableView()->cellAt(row);
    // The click goes to the window's handle, so Qt itself finds the widget under the point. Four
    // pixels above the cell's lower edge is below the bubble, where the row and not the bubble
    // takes the tap.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      cell->mapTo(window, QPoint(cell->width() / 2, cell->height() - 4)));
}

// A text from the watch, announced with its time, through the exchange.
void receiveText(QZ_VoiceManagerment *exchange, const QString &id, const QString &time)
{
    // The announcement carries the record's size in bytes, 28 for this one, so the size is taken
    // from the byte array that is sent afterwards.
    const QByteArray record = "{\"txtType\":1,\"content\":\"hi\"}";
    exchange->parseRAU(QStringLiteral("RAU&T%1&%2&%3&1&1&PO&0&{\"t\":\"%4\"}")
                           .arg(ChatFixture::kImei, id)
                           .arg(record.size())
                           .arg(time));
    // The order matters: RAU announces the message with its id, size and time, SAU delivers the
    // bytes for that id, and SAE ends the transfer.
    exchange->parseSAU("SAU&" + id.toUtf8() + "&0&" + record);
    exchange->parseSAE("SAE&" + id);
}
} // namespace

// The chat screen: where it opens, what it lists and when it rebuilds, playback, the place
// picker, deletion with the message's own files, the snapshot viewer and the snapshot hint.
class TstChatScreen : public QObject {
    Q_OBJECT
    std::unique_ptr<ChatFixture> world;
    // The shared instance, fetched again in init() after the world is reset; the test does not own
    // it.
    QZ_VoiceManagerment *exchange = nullptr;
    bool linkOpen = true;

private slots:
    void init()
    {
        QZTestWorld::reset();
        world = std::make_unique<ChatFixture>();
        exchange = QZ_VoiceManagerment::shareInstance();
        linkOpen = true;
        // The frames are dropped, so no server answers. A message stays in the sending state until
        // a test passes ARA and ASA to the exchange itself.
        exchange->setLink({[this] { return linkOpen; }, [](const QString &) {}, [](const QByteArray &) {}});
    }
    void cleanup() { world.reset(); }

    // The same screen is reached by function id and by name, and both ways have to hand the whole
    // device map to it. The created screens belong to the caller, hence the unique_ptrs.
    void opensForFunctionEightAndByNameForChattingWatches()
    {
        QZ_VoiceScreens::registerScreens();
        QZ_ScreenFactoryTable &screens = QZ_ScreenFactoryTable::shared();
        const QVariantMap device = ChatFixture::device(ChatFixture::kOtherImei);
        std::unique_ptr<QZ_BaseViewController> byId(screens.createFunctionScreen(QZ_FunctionId::VoiceChat, device));
        auto *chat = qobject_cast<QZ_VoiceViewController *>(byId.get());
        QVERIFY(chat);
        QCOMPARE(chat->mDeviceDic(), device);
        std::unique_ptr<QZ_BaseViewController> byName(
            screens.createNamedScreen("QZ_VoiceViewController", {{"device", device}}));
        QCOMPARE(qobject_cast<QZ_VoiceViewController *>(byName.get())->mDeviceDic(), device);

        // Replaces the device list with a single watch of a model that has no chat. The factory
        // then returns null instead of a screen.
        data()->saveNewDeviceArray({QVariantMap{{"imei", "860000000000033"}, {"productId", "zz1"}}});
        QVERIFY(!screens.createNamedScreen("QZ_VoiceViewController", {{"device", data()->getOneDeviceInfoByImei("860000000000033")}}));
    }

    void listsStoredMessagesByTimeThenThoseInFlight()
    {
        // Stored out of order on purpose, so the order of the list can come only from the times.
        for (const auto &[id, time] : {std::pair{"late", "20261214090000"}, std::pair{"early", "20261214070000"},
                                       std::pair{"middle", "20261214080000"}})
            ChatFixture::store(ChatFixture::message(id, "TX", time, false));
        ChatFixture::store(ChatFixture::message("elsewhere", "TX", "20261214080000", true, ChatFixture::kOtherImei));
        // Messages in flight are kept for all watches together, so one for the other watch is
        // added to show that the list filters them.
        exchange->sendText(ChatFixture::kImei, "on its way", "flying");
        exchange->sendText(ChatFixture::kOtherImei, "to the other", "other-flying");

        QZ_VoiceViewController *chat = world->open();
        QCOMPARE(world->ids(), (QStringList{"early", "middle", "late", "flying"}));
        QCOMPARE(chat->title(), QStringLiteral("小明"));
        // Row 3 is the one in flight, after the three stored ones.
        QCOMPARE(chat->tableView()->cellAt(3)->mLuvetraVoice().mVoiceState, QZ_LuvetraVoiceMode::State::Sending);
    }

    // The notice says what happened but not to whom, so the chat reads its own messages again even
    // when the cause was the other watch.
    void anyNoticeRebuildsThisWatchsListScrolledToTheEnd()
    {
        // The padded seconds run from 00 to 11, so the time strings sort in the order of i.
        for (int i = 0; i < 12; ++i)
            ChatFixture::store(ChatFixture::message(QString::number(i), "DF", QStringLiteral("202612140800%1").arg(i, 2, 10, QChar('0')), true));
        QZ_VoiceViewController *chat = world->open();
        QCOMPARE(chat->tableView()->numberOfRows(), 12);
        QVERIFY(chat->tableView()->isScrolledToLastRow());
        // Without something to scroll, the list would count as scrolled to its end in any case and
        // the checks would prove nothing.
        QVERIFY(chat->tableView()->verticalScrollBar()->maximum() > 0);

        // A message of the other watch arrives; one of this watch was stored meanwhile.
        ChatFixture::store(ChatFixture::message("new", "DF", "20261214090000", true));
        // Stored beside the new message to show that it is left out: 12 rows become 13, not 14.
        ChatFixture::store(ChatFixture::message("theirs", "DF", "20261214090000", true, ChatFixture::kOtherImei));
        exchange->initDeviceImeiWithWearId(ChatFixture::kOtherImei, "7002");
        QZ_AppEvent<QZ_ChatChanged>::publish({QZ_ChatChanged::What::ReceiveFinished});
        // Both stored messages were written behind the screen's back, so the thirteenth row shows
        // that the list was read again on the notice.
        QCOMPARE(chat->tableView()->numberOfRows(), 13);
        QCOMPARE(world->ids().last(), QStringLiteral("new"));
        QVERIFY(chat->tableView()->isScrolledToLastRow());
    }

    // A new message and a confirmation change their own rows alone: every other row in sight keeps
    // its cell where it was in the list, and the row being played goes on animating.
    void aNoticeTouchesOnlyTheRowsItNames()
    {
        QZ_Clock::setFixedNow(QDateTime(QDate(2026, 12, 14), QTime(11, 0)));
        // 19 texts take rows 0 to 18, the voice row 19 and the message in flight row 20, which
        // makes the 21 rows checked below.
        for (int i = 0; i < 19; ++i)
            ChatFixture::store(ChatFixture::message(QString::number(i), "TX", QStringLiteral("202612140800%1").arg(i, 2, 10, QChar('0')), true));
        ChatFixture::store(sentVoice("playing", "20261214090000"));
        exchange->sendText(ChatFixture::kImei, "on its way", "flying");
        QZ_VoiceViewController *chat = world->open();
        QZ_ChatMessageTable *table = chat->tableView();
        QCOMPARE(table->numberOfRows(), 21);
        tapRow(world->window.get(), chat, 19);
        QZ_VoiceTableViewCell *playing = voiceCell(chat, 19);
        QVERIFY(playing && playing->isPlayingAnimation());
        // The QPointer turns null if the animation is destroyed, so the comparison at the end
        // shows that the same object is still running and was not replaced by a new one.
        const QPointer<QZ_GifView> animation = playing->playAnimation();
        // The rows in sight: their cells and their places in the list.
        QMap<int, QPointer<QZ_ChatCellBase>> cells;
        QMap<int, QRect> places;
        // Stops before row 20, since the message in flight moves down to row 21 when the new one
        // comes in.
        for (int row = 0; row < 20; ++row) {
            if (QZ_ChatCellBase *cell = table->cellAt(row)) {
                cells.insert(row, cell);
                // Adding the scroll value turns a place in the viewport into a place in the list.
                // The list scrolls on when the new row arrives, so raw viewport positions would
                // differ even for untouched rows.
                places.insert(row, cell->geometry().translated(0, table->verticalScrollBar()->value()));
            }
        }
        QVERIFY2(cells.size() >= 5 && cells.size() < 20, "only the rows in sight have cells");

        receiveText(exchange, "m1", "20261214100000"); // one new message
        // Both answers are needed for the change to the sent state: ARA first, then ASA for the
        // same id.
        exchange->parseARA("ARA&0&flying");
        exchange->parseASA("ASA&0&flying"); // one status change: sending -> sent

        // The new text of 10:00 goes after the voice of 09:00 but before the message in flight,
        // which stays at the end.
        QCOMPARE(world->ids().mid(19), (QStringList{"playing", "m1", "flying"}));
        int stillInSight = 0;
        for (auto it = cells.cbegin(); it != cells.cend(); ++it) {
            if (!table->cellAt(it.key()))
                continue; // scrolled out of sight above the new rows
            ++stillInSight;
            // Compares pointers, so a cell rebuilt with the same content would fail.
            QCOMPARE(table->cellAt(it.key()), it.value().data());
            QCOMPARE(table->cellAt(it.key())->geometry().translated(0, table->verticalScrollBar()->value()), places.value(it.key()));
        }
        // Guards the loop above: if the rows had scrolled away or lost their cells, it would have
        // compared too little.
        QVERIFY(stillInSight >= 3);
        QCOMPARE(table->cellAt(19), playing);
        QVERIFY(playing->isPlayingAnimation());
        QVERIFY(animation && animation == playing->playAnimation());
        QCOMPARE(table->cellAt(21)->mLuvetraVoice().mVoiceState, QZ_LuvetraVoiceMode::State::Sent);
        QVERIFY(table->isScrolledToLastRow());
        QZ_Clock::setFixedNow({});
    }

    // A long chat opens at its newest page with the newest row in sight and only the rows in sight
    // built. A finger dragging down through it brings every older row into sight, the pages before
    // read on the way: each row in sight is drawn by a cell that shows its own message at its own
    // height, right below the row above.
    void rowsComeIntoSightRightUnderAFingerDrag()
    {
        // Two full pages and 20 rows more, so reaching the top takes reading earlier pages twice,
        // the last one not full.
        const int count = 2 * QZ_ChatMessageTable::kPageRows + 20;
        QStringList stored;
        for (int i = 0; i < count; ++i) {
            // Padding to three digits gives all ids the same length, so none is the beginning of
            // another when the label is compared by its prefix.
            const QString id = QStringLiteral("m%1").arg(i, 3, 10, QChar('0'));
            // One second apart, so no two messages share a time and the order is definite.
            const QString time = QDateTime(QDate(2026, 12, 14), QTime(8, 0)).addSecs(i).toString("yyyyMMddHHmmss");
            // Every third message is a voice and every second one is received, so cells of
            // different kinds and sides are mixed as the list scrolls.
            QZ_LuvetraVoiceMode voice = ChatFixture::message(id, i % 3 == 2 ? "DF" : "TX", time, i % 2 == 0);
            // Texts of one, three and six lines: a row's height is known only once it is measured.
            const QString text = QStringLiteral("放学以后先回家写作业,").repeated(1 + 2 * (i % 4));
            // A text carries its record in both path fields and starts with its own id, which lets
            // the check see whose text a reused cell shows. A voice gets empty names, as none is
            // played here.
            voice.mVoiceWavPath = voice.mVoiceAmrPath = voice.mSourceType == "TX"
                                                            ? QStringLiteral("{\"txtType\":1,\"content\":\"%1 %2\"}").arg(id, text)
                                                            : QString();
            voice.mVoiceDuration = 3;
            voice.mIsPlayed = true;
            ChatFixture::store(voice);
            stored << id;
        }
        QZ_VoiceViewController *chat = world->open();
        QZ_ChatMessageTable *table = chat->tableView();
        QZ_TouchScrolling::enable(table);
        // Only the newest page is read at opening, although more than two pages are stored.
        QCOMPARE(table->numberOfRows(), QZ_ChatMessageTable::kPageRows);
        QVERIFY(table->isScrolledToLastRow());
        QCOMPARE(table->cellAt(table->numberOfRows() - 1)->mLuvetraVoice().mVoiceId, stored.last());
        // Remembered as the measure for the reuse of cells at the end of the test.
        const int builtAtOpening = table->cellCount();
        QVERIFY2(builtAtOpening < 20, qPrintable(QString::number(builtAtOpening)));

        // Checks each row that has a cell at the moment. A failing QCOMPARE inside returns from
        // the lambda alone, so the loop below has to ask for the failure itself.
        const auto checkRowsInSight = [table] {
            const int top = table->verticalScrollBar()->value();
            int shown = 0;
            for (int row = 0; row < table->numberOfRows(); ++row) {
                QZ_ChatCellBase *cell = table->cellAt(row);
                if (!cell)
                    continue;
                ++shown;
                const QZ_LuvetraVoiceMode &message = table->messageAt(row);
                QCOMPARE(cell->mLuvetraVoice().mVoiceId, message.mVoiceId);
                // Heights may have a fraction and are rounded up to whole pixels, so 47.2 would
                // take 48 and no text is cut off.
                QCOMPARE(cell->height(), qCeil(QZ_ChatMessageTable::rowHeightFor(message)));
                // The cell's y is relative to the viewport and rowTop() to the list, so the scroll
                // value is added before comparing.
                QCOMPARE(cell->y() + top, table->rowTop(row));
                // The next row starts exactly where this one ends, without a gap or an overlap.
                // For the last row this asks for the top of a row one past the end, which gives
                // the end of the list.
                QCOMPARE(table->rowTop(row + 1), table->rowTop(row) + cell->height());
                if (auto *text = qobject_cast<QZ_ChatTextTableViewCell *>(cell))
                    QVERIFY(text->textLabel()->text().startsWith(message.mVoiceId));
            }
            // Without this, a viewport that shows no cells would pass the checks.
            QVERIFY(shown > 0);
        };
        checkRowsInSight();
        QWidget *viewport = table->viewport();
        const QScroller *scroller = QScroller::scroller(viewport);
        // Reaching the top is not enough to stop while earlier messages are still stored, because
        // reading them puts new rows above. The limit of 100 strokes ends the loop if scrolling
        // gets stuck, and the checks after it then fail.
        for (int stroke = 0; stroke < 100 && (table->verticalScrollBar()->value() > 0 || table->hasEarlierStored()); ++stroke) {
            const QPoint from(viewport->width() / 2, viewport->height() / 4);
            // The finger goes down from a quarter to three quarters of the height, so the stroke
            // stays inside the viewport.
            WindowInput::swipe(viewport, from, QPoint(0, viewport->height() / 2));
            // The comma expression moves virtual time on by 50 ms at each poll before it reads the
            // state, so the scroll after the stroke can run out.
            QTRY_VERIFY((QZ_Timing::advance(50), scroller->state() == QScroller::Inactive));
            checkRowsInSight();
            if (QTest::currentTestFailed())
                return;
        }
        QCOMPARE(table->verticalScrollBar()->value(), 0);
        QVERIFY(!table->hasEarlierStored());
        // The whole list has been read page by page, with no message lost, doubled or out of
        // order.
        QCOMPARE(world->ids(), stored);
        QCOMPARE(table->cellAt(0)->mLuvetraVoice().mVoiceId, stored.first());
        // The bound depends on what one screen needs and not on the length of the chat: 12 cells
        // at opening would allow at most 29.
        QVERIFY2(table->cellCount() < 2 * builtAtOpening + 6, "cells are reused as rows scroll by");
    }

    // The first play's animation starts half a second later on its own row, even when a row came
    // in above it meanwhile.
    void theFirstPlayAnimatesItsOwnRowWhenARowComesInAbove()
    {
        // The text of 07:00 is row 0 and the voice of 09:00 is row 1, which leaves a place between
        // them for a message of 08:00.
        ChatFixture::store(ChatFixture::message("before", "TX", "20261214070000", true));
        ChatFixture::store(unconvertedVoice("v1", "20261214090000"));
        QZ_VoiceViewController *chat = world->open();
        tapRow(world->window.get(), chat, 1);
        // Comes in while the animation is still waiting to start and moves the voice from row 1 to
        // row 2. A delay that remembered the row number would animate the new text's row instead.
        receiveText(exchange, "earlier", "20261214080000");
        QCOMPARE(world->ids(), (QStringList{"before", "earlier", "v1"}));
        QZ_Timing::advance(QZ_ChatVoicePlayback::kAnimationDelayMsecs);
        QVERIFY(voiceCell(chat, 2)->isPlayingAnimation());
        QVERIFY(!voiceCell(chat, 2)->unreadDot()->isVisible());
    }

    // The first tap does three things at once: it converts the AMR file, starts the sound and
    // marks the message as played. The animation alone waits for its delay.
    void firstPlayConvertsMarksPlayedAndAnimatesHalfASecondLater()
    {
        ChatFixture::store(unconvertedVoice("v1", "20261214080000"));
        QZ_VoiceViewController *chat = world->open();
        // The unread count is asked for by imei and wearer id, and this watch's wearer is "7001".
        QCOMPARE(exchange->getUnreadMsgCount(ChatFixture::kImei, "7001"), 1);

        chat->tableViewDidSelectRow(0);
        // The WAV gets the name of the AMR file, so the playback has to look for v1.wav in the
        // same folder.
        const QString wav = data()->getLuvetraVoicePath() + "v1.wav";
        QVERIFY(QFileInfo(wav).isFile());
        QCOMPARE(QZTestWorld::audio().calls, QStringList{"voice:" + wav});
        QCOMPARE(exchange->getUnreadMsgCount(ChatFixture::kImei, "7001"), 0);
        QVERIFY(voiceCell(chat, 0)->unreadDot()->isHidden());
        QVERIFY(!voiceCell(chat, 0)->isPlayingAnimation());
        // 499 ms must not be enough and the next millisecond must be, which puts the start at
        // exactly 500 ms.
        QZ_Timing::advance(499);
        QVERIFY(!voiceCell(chat, 0)->isPlayingAnimation());
        QZ_Timing::advance(1);
        QVERIFY(voiceCell(chat, 0)->isPlayingAnimation());

        // Later plays animate at once.
        QZ_Timing::advance(1000);
        // By now 1.5 s have passed since the first tap, longer than the one-second voice, so this
        // tap starts a second play. The WAV is there already and the animation needs no delay.
        chat->tableViewDidSelectRow(0);
        QVERIFY(voiceCell(chat, 0)->isPlayingAnimation());
    }

    void playingAnotherMessageStopsTheFirst()
    {
        ChatFixture::store(sentVoice("a", "20261214080000"));
        ChatFixture::store(sentVoice("b", "20261214080100"));
        QZ_VoiceViewController *chat = world->open();
        chat->tableViewDidSelectRow(0);
        QVERIFY(voiceCell(chat, 0)->isPlayingAnimation());
        chat->tableViewDidSelectRow(1);
        const QString folder = data()->getLuvetraVoicePath();
        // The running voice is stopped before the next one starts; the order in the list shows
        // that the two never overlap.
        QCOMPARE(QZTestWorld::audio().calls, (QStringList{"voice:" + folder + "a.wav", "stop", "voice:" + folder + "b.wav"}));
        QVERIFY(!voiceCell(chat, 0)->isPlayingAnimation());
        QVERIFY(voiceCell(chat, 1)->isPlayingAnimation());

        // The four seconds of "b" end by themselves: the next play stops nothing.
        QZ_Timing::advance(3999);
        // After 3999 ms the sound still runs and with one more it has ended, matching the
        // message's duration of 4 s.
        QVERIFY(QZTestWorld::audio().isPlaying());
        QZ_Timing::advance(1);
        QVERIFY(!QZTestWorld::audio().isPlaying());
        chat->tableViewDidSelectRow(0);
        QCOMPARE(QZTestWorld::audio().calls.last(), "voice:" + folder + "a.wav");
        // Still the one stop from switching between the messages: a voice that has run out needs
        // no stop before the next play.
        QCOMPARE(QZTestWorld::audio().calls.count("stop"), 1);
    }

    // Covers each way a voice can lack usable sound: files that do not exist, a name that leads
    // out of the voice folder, a WAV header without samples and bytes that are not a WAV.
    void unplayableVoiceStaysUnplayedWithAToast_data()
    {
        QTest::addColumn<QString>("amr");
        QTest::addColumn<QString>("wav");
        QTest::addColumn<QByteArray>("wavBytes"); // written when not empty
        QTest::newRow("no AMR file, no WAV name") << "gone.amr" << "" << QByteArray();
        QTest::newRow("WAV named but missing") << "gone.amr" << "gone.wav" << QByteArray();
        QTest::newRow("AMR name leaving the folder") << "../x.amr" << "" << QByteArray();
        QTest::newRow("WAV holding no samples") << "" << "empty.wav" << QZ_WavFormat::write({});
        QTest::newRow("WAV that is no WAV") << "" << "text.wav" << QByteArray("not a wav");
    }
    void unplayableVoiceStaysUnplayedWithAToast()
    {
        QFETCH(QString, amr);
        QFETCH(QString, wav);
        QFETCH(QByteArray, wavBytes);
        // Empty bytes mean that the row wants no file at all, so nothing is written for it.
        if (!wavBytes.isEmpty())
            ChatFixture::writeFile(data()->getLuvetraVoicePath() + wav, wavBytes);
        QZ_LuvetraVoiceMode voice = ChatFixture::message("v", "DF", "20261214080000", true);
        voice.mVoiceAmrPath = amr;
        voice.mVoiceWavPath = wav;
        ChatFixture::store(voice);
        QZ_VoiceViewController *chat = world->open();
        chat->tableViewDidSelectRow(0);
        QVERIFY(QZTestWorld::audio().calls.isEmpty());
        QCOMPARE(QZTestWorld::notifier().shownOfKind("toast").size(), 1);
        QCOMPARE(QZTestWorld::notifier().shownOfKind("toast").first().text, QStringLiteral("该语音无法播放"));
        // The message stays unread, since it was not heard and may still be played once its file
        // is there.
        QCOMPARE(exchange->getUnreadMsgCount(ChatFixture::kImei, "7001"), 1);
        // Twice the animation delay of half a second, so an animation that was started by mistake
        // would show by now.
        QZ_Timing::advance(1000);
        QVERIFY(!voiceCell(chat, 0)->isPlayingAnimation());
    }

    // Whether the message was sent or received makes no difference; the record decides. It must be
    // valid JSON and of the position kind.
    void positionTapOpensThePlacePicker_data()
    {
        QTest::addColumn<bool>("received");
        QTest::addColumn<QString>("record");
        QTest::addColumn<bool>("opens");
        QTest::newRow("received position") << true << positionRecord(0) << true;
        QTest::newRow("sent position") << false << positionRecord(0) << true;
        QTest::newRow("text kind") << true << positionRecord(1) << false;
        QTest::newRow("not JSON") << true << "{lat" << false;
    }
    void positionTapOpensThePlacePicker()
    {
        QFETCH(bool, received);
        QFETCH(QString, record);
        QFETCH(bool, opens);
        QVariantMap given;
        // Stands in for the map screen and keeps the arguments it was opened with, to be compared
        // after the tap.
        QZ_ScreenFactoryTable::shared().registerNamedScreen("QZ_ArrivalMarkLocationViewController",
                                                            [&given](const QVariantMap &args) {
                                                                given = args;
                                                                return new QZ_BaseViewController;
                                                            });
        QZ_LuvetraVoiceMode voice = ChatFixture::message("p", "PO", "20261214080000", received);
        voice.mVoiceWavPath = record;
        // A sent position carries its record in both path fields, while a received one names its
        // file in the AMR field, so the tap has to read the record from mVoiceWavPath.
        voice.mVoiceAmrPath = received ? QStringLiteral("p.amr") : record;
        ChatFixture::store(voice);
        QZ_VoiceViewController *chat = world->open();
        chat->tableViewDidSelectRow(0);
        // The chat is the first controller, so a second one means that the picker was pushed on
        // top of it.
        QCOMPARE(world->navigation->viewControllers().size(), opens ? 2 : 1);
        if (!opens)
            return;
        QCOMPARE(given.value("state").toInt(), 1006);
        QCOMPARE(given.value("tag").toInt(), 0);
        const QVariantMap at = given.value("locationCoordinate").toMap();
        QCOMPARE(at.value("lat").toDouble(), 22.54);
        QCOMPARE(at.value("lon").toDouble(), 114.06);
    }

    // The record is a good position, but no picker is registered under the name, so the tap must
    // leave the chat as the only controller.
    void positionTapWithoutAPickerOpensNothing()
    {
        QZ_LuvetraVoiceMode voice = ChatFixture::message("p", "PO", "20261214080000", true);
        voice.mVoiceWavPath = positionRecord(0);
        ChatFixture::store(voice);
        world->open()->tableViewDidSelectRow(0);
        QCOMPARE(world->navigation->viewControllers().size(), 1);
    }

    // The type and the direction together tell which folder the files are in. A sent emoticon
    // names no file of its own but one of the shared pack, and a text or a position has none at
    // all.
    void deletingTakesOnlyTheMessagesOwnFiles_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("received");
        QTest::addColumn<QString>("folder"); // "voice", "photo" or none
        QTest::newRow("voice") << "DF" << true << "voice";
        QTest::newRow("snapshot") << "DI" << true << "photo";
        QTest::newRow("sent photo") << "DI" << false << "photo";
        QTest::newRow("received emoticon") << "EI" << true << "photo";
        QTest::newRow("sent emoticon") << "EI" << false << "";
        QTest::newRow("position") << "PO" << true << "";
        QTest::newRow("text") << "TX" << false << "";
    }
    void deletingTakesOnlyTheMessagesOwnFiles()
    {
        QFETCH(QString, type);
        QFETCH(bool, received);
        QFETCH(QString, folder);
        const QString voiceFolder = data()->getLuvetraVoicePath();
        const QString photoFolder = data()->getLuvetraPhotoPath();
        const QString emoFolder = data()->getChatEmoPath();
        // Every folder holds a file of the message's names; only the type's own may go.
        QZ_LuvetraVoiceMode voice = ChatFixture::message("same-id", type, "20261214080000", received);
        // The names depend on the type only as far as voice or picture, so a picture's name is
        // found both in the photo folder and in the emoticon folder. Deleting by name in the wrong
        // folder would show.
        voice.mVoiceAmrPath = type == "DF" ? "m.amr" : "m.jpg";
        voice.mVoiceWavPath = type == "DF" ? "m.wav" : "m.jpg";
        for (const QString &path : {voiceFolder + "m.amr", voiceFolder + "m.wav", photoFolder + "m.jpg", emoFolder + "m.jpg"})
            ChatFixture::writeFile(path);
        ChatFixture::store(voice);
        // The other watch has a message of the same id, and is the selected one.
        ChatFixture::store(ChatFixture::message("same-id", "TX", "20261214080000", true, ChatFixture::kOtherImei));
        // The chat belongs to one watch while another is the selected one. Deleting must go by the
        // chat's own watch, or it would take the other's message of the same id.
        data()->setMCurDeviceInfo(ChatFixture::device(ChatFixture::kOtherImei));

        QZ_VoiceViewController *chat = world->open();
        QZ_ChatCellBase *cell = chat->tableView()->cellAt(0);
        // A drag of 80 pixels to the left, from x = 300 to 220, uncovers the row's delete button.
        QTest::mousePress(cell, Qt::LeftButton, {}, QPoint(300, 30));
        QTest::mouseRelease(cell, Qt::LeftButton, {}, QPoint(220, 30));
        QVERIFY(cell->deleteButton()->isVisible());
        cell->deleteButton()->click();

        QCOMPARE(chat->tableView()->numberOfRows(), 0);
        // The file has to be gone exactly when the row names this folder: for a voice both checks
        // expect false, for the other types true.
        QCOMPARE(QFileInfo::exists(voiceFolder + "m.amr"), folder != "voice");
        QCOMPARE(QFileInfo::exists(voiceFolder + "m.wav"), folder != "voice");
        QCOMPARE(QFileInfo::exists(photoFolder + "m.jpg"), folder != "photo");
        // The pack is shared by all emoticon messages, so deleting one of them must not take its
        // picture away.
        QVERIFY(QFileInfo::exists(emoFolder + "m.jpg"));
        // Reads the list again from the store, which shows that the message left the database and
        // not just the screen.
        chat->tableView()->showVoiceRecord();
        QCOMPARE(chat->tableView()->numberOfRows(), 0);
        QCOMPARE(QZ_FMDBEngine::shareQZFMDBEngine()->getLuvetraVoiceWithWearIDWithImei("7002", ChatFixture::kOtherImei).size(), 1);
    }

    // Deleting is open to a message that has failed, but one still being sent has to stay until
    // its outcome is known.
    void failedMessageGoesForGoodWhileOneOnItsWayStays()
    {
        exchange->sendText(ChatFixture::kImei, "lost", "failed");
        // Lets the first message run out of time unanswered. The second is sent after this, so its
        // own waiting time has hardly begun.
        QZ_Timing::advance(QZ_VoiceOutbox::kAnswerTimeoutMsecs);
        exchange->sendText(ChatFixture::kImei, "next", "sending");
        QZ_VoiceViewController *chat = world->open();
        QCOMPARE(world->ids(), (QStringList{"failed", "sending"}));
        QCOMPARE(chat->tableView()->cellAt(0)->mLuvetraVoice().mVoiceState, QZ_LuvetraVoiceMode::State::Failed);

        chat->tableView()->cellAt(1)->revealDeleteButton();
        QVERIFY(!chat->tableView()->cellAt(1)->deleteButton()->isVisible());
        // Calls the deletion past the hidden button, since the table itself has to refuse it too.
        chat->tableView()->commitDeleteRow(1);
        QCOMPARE(world->ids(), (QStringList{"failed", "sending"}));

        chat->tableView()->commitDeleteRow(0);
        QCOMPARE(world->ids(), QStringList{"sending"});
        // A rebuild takes the messages in flight from the exchange, so the failed one would come
        // back here if it had been removed from the table alone.
        chat->tableView()->showVoiceRecord();
        QCOMPARE(world->ids(), QStringList{"sending"});
    }

    // A picture is shrunk to fit with its proportions kept and is not enlarged. 2000 by 1000 at a
    // width of 355 is 177.5 high, shown as 178; 600 by 1800 at a height of 647 is 215.7 wide,
    // shown as 216.
    void viewerFitsThePicture_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("shown");
        QTest::newRow("small: its own size") << QSize(100, 80) << QSize(100, 80);
        QTest::newRow("wide: shrunk to the width") << QSize(2000, 1000) << QSize(355, 178);
        QTest::newRow("tall: shrunk to the height") << QSize(600, 1800) << QSize(216, 647);
    }
    void viewerFitsThePicture()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, shown);
        QZ_CheckCaptureView viewer(world->window.get());
        QImage image(picture, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        viewer.setMShowImage(image);
        QCOMPARE(viewer.imageView()->size(), shown);
        // Whole-pixel positions cannot centre an odd difference exactly, so up to one pixel is
        // allowed in each direction. The centres are taken as QPointF to keep the halves.
        const QPointF offCentre = QRectF(viewer.imageView()->geometry()).center() - QRectF(viewer.rect()).center();
        QVERIFY(qAbs(offCentre.x()) <= 1 && qAbs(offCentre.y()) <= 1);
    }

private:
    // The chat open on one message: a snapshot of this size (null when its file cannot be written).
    QZ_VoiceViewController *openChatWithSnapshot(const QSize &size)
    {
        // Prepares file, message and screen in this order, because the cell loads its picture when
        // the chat opens.
        QImage photo(size, QImage::Format_RGB32);
        photo.fill(Qt::blue);
        // QVERIFY cannot be used in a function that returns a value, so a failed save is reported
        // as null and the caller verifies the pointer.
        if (!photo.save(data()->getLuvetraPhotoPath() + "s.jpg"))
            return nullptr;
        QZ_LuvetraVoiceMode voice = ChatFixture::message("s", "DI", "20261214080000", true);
        voice.mVoiceAmrPath = voice.mVoiceWavPath = QStringLiteral("s.jpg");
        ChatFixture::store(voice);
        return world->open();
    }

private slots:
    void viewerTapKeepsTheSnapshotAndDeleteRemovesIt()
    {
        QZ_VoiceViewController *chat = openChatWithSnapshot(QSize(120, 90));
        QVERIFY(chat);
        auto *cell = qobject_cast<QZ_VoiceCapturePicCell *>(chat->tableView()->cellAt(0));

        // The viewer deletes itself after closing, and the QPointer makes that visible by turning
        // null.
        QPointer<QZ_CheckCaptureView> viewer = cell->clickBtnAction();
        // The picture has its final size and place only when the pop-in has ended, and the taps
        // below are aimed by its geometry.
        QZ_Timing::advance(QZ_CardAnimation::kPopInMsecs);
        QCOMPARE(viewer->imageView()->size(), QSize(120, 90));
        // Above and left of the picture: nothing; on it: closed, message kept.
        QTest::mouseClick(viewer, Qt::LeftButton, {}, viewer->imageView()->pos() - QPoint(5, 5));
        QVERIFY(!viewer->isClosing());
        QTest::mouseClick(viewer, Qt::LeftButton, {}, viewer->imageView()->geometry().center());
        QVERIFY(viewer->isClosing());
        QZ_Timing::advance(1000);
        // The deferred delete waits for an event loop, which does not run here, so it is delivered
        // by hand before the pointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!viewer);
        QCOMPARE(chat->tableView()->numberOfRows(), 1);

        // The viewer's delete button acts at once, without a question: the row goes, and so does
        // its picture file.
        viewer = qobject_cast<QZ_VoiceCapturePicCell *>(chat->tableView()->cellAt(0))->clickBtnAction();
        viewer->deleteButton()->click();
        QCOMPARE(chat->tableView()->numberOfRows(), 0);
        QVERIFY(!QFileInfo::exists(data()->getLuvetraPhotoPath() + "s.jpg"));
    }

    // Opening the panel changes the bar's height and so the place of the emoticon button, so both
    // places are checked.
    void viewerDeleteButtonStaysOffTheEmoticonButton_data()
    {
        QTest::addColumn<bool>("panelOpen");
        QTest::newRow("emoticons closed") << false;
        QTest::newRow("emoticons open") << true;
    }
    void viewerDeleteButtonStaysOffTheEmoticonButton()
    {
        // The chat's bar shows through the viewer's backdrop: its ☺ and the delete button never share a place.
        QFETCH(bool, panelOpen);
        QImage emoticon(20, 20, QImage::Format_ARGB32);
        emoticon.fill(Qt::yellow);
        // Saved before the chat opens, because the bar has an emoticon button only if the folder
        // holds a picture.
        QVERIFY(emoticon.save(data()->getChatEmoPath() + "smile.png"));
        // A tall picture is shrunk to the height available, so it leaves the least room above and
        // below for the delete button.
        QZ_VoiceViewController *chat = openChatWithSnapshot(QSize(600, 1800));
        QVERIFY(chat);
        QPushButton *smile = chat->bottomView()->emoticonButton();
        QVERIFY(smile);
        if (panelOpen)
            QTest::mouseClick(smile, Qt::LeftButton);
        QCOMPARE(chat->bottomView()->isEmoticonPanelOpen(), panelOpen);

        QPointer<QZ_CheckCaptureView> viewer =
            qobject_cast<QZ_VoiceCapturePicCell *>(chat->tableView()->cellAt(0))->clickBtnAction();
        QZ_Timing::advance(QZ_CardAnimation::kPopInMsecs);
        QWidget *window = viewer->window();
        // Both buttons are mapped to the same window, because they sit in different parents and
        // their own coordinates cannot be compared.
        const QRect smileArea(smile->mapTo(window, QPoint()), smile->size());
        const QRect deleteArea(viewer->deleteButton()->mapTo(window, QPoint()), viewer->deleteButton()->size());
        QVERIFY2(!deleteArea.intersects(smileArea), qPrintable(QStringLiteral("delete %1,%2 on ☺ %3,%4")
                                                                    .arg(deleteArea.x()).arg(deleteArea.y())
                                                                    .arg(smileArea.x()).arg(smileArea.y())));
        // Keeping off the emoticon button must not be reached by pushing the delete button out of
        // the viewer.
        QVERIFY(viewer->rect().contains(viewer->deleteButton()->geometry()));
        // The delete button answers a tap at its own place, over the picture.
        QTest::mouseClick(viewer->deleteButton(), Qt::LeftButton);
        QCOMPARE(chat->tableView()->numberOfRows(), 0);
    }

    // The choice is stored at each click of the check button and not at closing, so it is kept
    // however the hint goes away.
    void hintStoresEveryToggleAndReportsItsClosing()
    {
        // Belongs to the window as its child until it deletes itself, so nothing here deletes it.
        QPointer<QZ_TellCpatureView> hint = new QZ_TellCpatureView(world->window.get());
        int closed = 0;
        connect(hint, &QZ_TellCpatureView::tellCpatureViewClose, this, [&closed] { ++closed; });
        hint->popShow();
        hint->checkButton()->click();
        QCOMPARE(QZ_Preferences::standard().value("popCapturePrompt"), QVariant(true));
        hint->checkButton()->click();
        QCOMPARE(QZ_Preferences::standard().value("popCapturePrompt"), QVariant(false));
        hint->closeButton()->click();
        // The second click comes while the hint is already closing and must not report again,
        // since a listener would then send its request twice.
        hint->closeButton()->click();
        QCOMPARE(closed, 1);
        // Longer than the closing animation, after which the hint asks for its own deletion.
        QZ_Timing::advance(1000);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!hint); // it removes itself once it has shrunk away
    }
};

QZ_TEST_REGISTER(TstChatScreen)
#include "tst_chatscreen.moc"
