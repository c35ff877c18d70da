/*
 * Checks chat rows as single cells, without a table around them. A test makes a message with
 * ChatFixture, cellFor() hands it to a cell of fixed width, and sizes, texts and marks are read
 * back through the cell's accessors. The watch a message belongs to comes from the shared device
 * data, so the world is rebuilt around every run. Two tests reach further: the read marks go
 * through the voice table and the message exchange, and the play animation runs on virtual time.
 */
#include "ChatFixture.h"
#include "QZTest.h"
#include "QZ_ChatBubbleView.h"
#include "QZ_ChatTextTableViewCell.h"
#include "QZ_CommonViewMethod.h"
#include "QZ_EmojiTableViewCell.h"
#include "QZ_GifView.h"
#include "QZ_SystemConfig.h"
#include "QZ_Timing.h"
#include "QZ_VPositionTableViewCell.h"
#include "QZ_VoiceCapturePicCell.h"
#include "QZ_VoiceTableViewCell.h"
#include "QZ_ViewStyle.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QtMath>

namespace {
using State = QZ_LuvetraVoiceMode::State;

// Sent bubbles are measured from the right edge, so their expected places follow from this width:
// a sent voice bubble ends at 375 - 50 = 325.
constexpr int kRowWidth = 375;

template <typename Cell> std::unique_ptr<Cell> cellFor(const QZ_LuvetraVoiceMode &voice, int height = 80)
{
    // The cell is sized before it gets the message, so that a layout made on setting the message
    // already has the final width.
    auto cell = std::make_unique<Cell>();
    cell->resize(kRowWidth, height);
    cell->setMLuvetraVoice(voice);
    return cell;
}

QString textRecord(const QString &content)
{
    // The row finds its text in a JSON record kept in mVoiceWavPath; "hi" becomes
    // {"content":"hi","txtType":1}.
    return QString::fromUtf8(QJsonDocument(QJsonObject{{"txtType", 1}, {"content", content}}).toJson(QJsonDocument::Compact));
}
} // namespace

// The five chat rows: voice bubble geometry, text sizing, the date line, portraits and relation
// pictures, the marks that follow the message's state, the read marks on display and the play
// animation.
class TstChatCells : public QObject {
    Q_OBJECT
    std::unique_ptr<ChatFixture> world;

private slots:
    void init()
    {
        // QtTest calls this before each data row as well as before each plain test. The reset
        // comes first, so that the login and watches written by the fixture are what the test
        // sees.
        QZTestWorld::reset();
        world = std::make_unique<ChatFixture>();
    }
    // Destroying the fixture here matters: otherwise the assignment in init() would build the new
    // fixture first and then destroy the old one, whose destructor would unregister the new key
    // window.
    void cleanup() { world.reset(); }

    void voiceBubbleFollowsTheCappedDuration_data()
    {
        // The widths fit 50 points plus 10 for each whole second up to 15: 3.6 s counts as 3 and
        // gives 80, 20 s counts as 15 and gives 200. The label never goes below 1, although a
        // bubble without duration keeps the bare 50.
        QTest::addColumn<float>("seconds");
        QTest::addColumn<int>("bubble");
        QTest::addColumn<QString>("label");
        QTest::newRow("none") << 0.0f << 50 << "1\"";
        QTest::newRow("3.6 s") << 3.6f << 80 << "3\"";
        QTest::newRow("20 s: both capped at 15") << 20.0f << 200 << "15\"";
        // Converting a float outside the range of int is undefined in C++, so the limit has to be
        // applied while the duration is still a float. This row and the next try both ends.
        QTest::newRow("1e18 s from a peer: capped, never cast") << 1e18f << 200 << "15\"";
        QTest::newRow("-1e18 s from a peer") << -1e18f << 50 << "1\"";
    }
    void voiceBubbleFollowsTheCappedDuration()
    {
        QFETCH(float, seconds);
        QFETCH(int, bubble);
        QFETCH(QString, label);
        // Width and label must be the same in both directions; only the visible half and the edge
        // the bubble is anchored to differ.
        for (bool received : {true, false}) {
            QZ_LuvetraVoiceMode voice = ChatFixture::message("v", "DF", "20261214080000", received);
            voice.mVoiceDuration = seconds;
            auto cell = cellFor<QZ_VoiceTableViewCell>(voice, 61);
            QCOMPARE(cell->bubble()->width(), bubble);
            QCOMPARE(cell->durationLabel()->text(), label);
            // isVisibleTo() tells whether the half would show if the cell did. The cell itself is
            // never shown here, so isVisible() would be false for both halves.
            QCOMPARE(cell->leftHalf()->isVisibleTo(cell.get()), received);
            QCOMPARE(cell->rightHalf()->isVisibleTo(cell.get()), !received);
            if (received)
                QCOMPARE(cell->bubble()->x(), 50);
            else // the sent bubble ends 50 points from the right edge, its label left of it
                QCOMPARE(cell->bubble()->geometry().right() + 1, kRowWidth - 50);
        }
    }

    void textBubbleAndRowHeightFollowTheText()
    {
        const QFont font = QZ_ChatTextTableViewCell::textFont();
        const QString word = QStringLiteral("好的");
        // One line: the row holds the 35-point portrait at y 21 and 5 points below it.
        QCOMPARE(QZ_ChatTextTableViewCell::calculateChatTextCellHeight(word), 61.0);
        QZ_LuvetraVoiceMode sent = ChatFixture::message("t1", "TX", "20261214080000", false);
        sent.mVoiceWavPath = textRecord(word);
        auto one = cellFor<QZ_ChatTextTableViewCell>(sent, 61);
        QVERIFY(one->rightPortrait()->geometry().bottom() < 61);
        // The measured width is fractional and is rounded up to whole points. The 26 added to it
        // are the side margins checked below, 10 and 16.
        const int wordWidth = qCeil(QZ_CommonViewMethod::getStringDrawSizeWithFont(word, font).width());
        QCOMPARE(one->bubble()->width(), wordWidth + 26);
        // QRect::right() is x + width - 1, hence the + 1. A sent text bubble ends 45 points from
        // the edge, at 330, and not at 325 as a voice bubble does.
        QCOMPARE(one->bubble()->geometry().right() + 1, kRowWidth - 45);
        // The text has room on every side: 7 points above and below, 10 on the left and the
        // tail's 16 on the right of a sent bubble.
        const QRect sentText = one->textLabel()->geometry();
        QCOMPARE(sentText.topLeft(), QPoint(10, 7));
        QCOMPARE(one->bubble()->width() - sentText.right() - 1, 16);
        // The space below a single line is only checked as a minimum; the exact bubble height is
        // checked on the wrapped text.
        QVERIFY(one->bubble()->height() - sentText.bottom() - 1 >= 7);

        const QString three = QStringLiteral("放学以后先回家写作业,写完作业再出去玩,记得六点以前回来吃晚饭,路上注意安全。");
        // 160 points is the widest a line of text gets, so a text that wraps makes its bubble 160
        // + 26 = 186 wide.
        const qreal h = QZ_CommonViewMethod::getStringDrawHeightWithFontWithShowWidth(three, font, 160);
        // Guards the sample text itself: in a font where it took fewer lines, the checks below
        // would say nothing about three.
        QVERIFY2(h > 2 * 18, "the text wraps to three lines");
        // The 14 are the 7 points above and the 7 below the text. A text 54 points high, for
        // example, needs a row of 54 + 20 + 14 + 5 = 93.
        QCOMPARE(QZ_ChatTextTableViewCell::calculateChatTextCellHeight(three), h + 20 + 14 + 5);
        QZ_LuvetraVoiceMode received = ChatFixture::message("t2", "TX", "20261214080000", true);
        received.mVoiceWavPath = textRecord(three);
        auto wrapped = cellFor<QZ_ChatTextTableViewCell>(received, 100);
        QCOMPARE(wrapped->bubble()->width(), 160 + 26);
        QCOMPARE(wrapped->bubble()->height(), qCeil(h) + 14);
        QCOMPARE(wrapped->bubble()->x(), 45);
        // A received bubble is mirrored: the tail's 16 points are on the left, so the text starts
        // at 16 instead of 10.
        QCOMPARE(wrapped->textLabel()->geometry(), QRect(16, 7, 160, qCeil(h)));

        // An empty or unreadable text shows one blank.
        QCOMPARE(QZ_ChatTextTableViewCell::contentOf(textRecord({})), QStringLiteral(" "));
        QCOMPARE(QZ_ChatTextTableViewCell::contentOf(QStringLiteral("{broken")), QStringLiteral(" "));
    }

    // The label shows at most 10 lines: a longer text is cut to them, its last line ending in an
    // ellipsis, and its row is as high as 10 lines.
    void textIsShownInTenLinesAtMost_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("cut");
        QTest::newRow("9 lines") << 9 << false;
        // This row and the next sit on either side of the limit: the tenth line still fits, the
        // eleventh forces the cut.
        QTest::newRow("10 lines") << 10 << false;
        QTest::newRow("11 lines") << 11 << true;
        QTest::newRow("40 lines") << 40 << true;
    }
    void textIsShownInTenLinesAtMost()
    {
        QFETCH(int, lines);
        QFETCH(bool, cut);
        QStringList numbered;
        for (int line = 1; line <= lines; ++line)
            numbered << QStringLiteral("第%1行").arg(line);
        const QString content = numbered.join('\n');
        // mid() returns what there is when fewer than 10 lines exist, so for 9 lines the reference
        // height is that of the text itself.
        QStringList ten = numbered.mid(0, 10);
        const qreal tenLinesHigh = QZ_ChatTextTableViewCell::calculateChatTextCellHeight(ten.join('\n'));
        const qreal height = QZ_ChatTextTableViewCell::calculateChatTextCellHeight(content);
        QCOMPARE(height <= tenLinesHigh, true);
        if (cut)
            QCOMPARE(height, tenLinesHigh);

        QZ_LuvetraVoiceMode voice = ChatFixture::message("t1", "TX", "20260305090708", true);
        voice.mVoiceWavPath = textRecord(content);
        auto cell = cellFor<QZ_ChatTextTableViewCell>(voice, qCeil(height));
        const QString shown = cell->textLabel()->text();
        // Works both ways: a text within the limit must come through unchanged, and a longer one
        // must not.
        QCOMPARE(shown == content, !cut);
        // U+2026 is the ellipsis as one character; three full stops would not pass.
        QCOMPARE(shown.endsWith(QChar(0x2026)), cut);
        QVERIFY(shown.startsWith(numbered.first()));
        const QFont font = QZ_ChatTextTableViewCell::textFont();
        const qreal shownHigh = QZ_CommonViewMethod::getStringDrawHeightWithFontWithShowWidth(shown, font, 160);
        // The drawn height is fractional and a label's is whole, so rounding down lets the label
        // fall short by less than a point, but not by a line.
        QVERIFY(cell->textLabel()->height() >= qFloor(shownHigh));
    }

    void dateLineByTextLength_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("shown");
        QTest::newRow("12: to the minute") << "202612140805" << "2026-12-14 08:05:00";
        QTest::newRow("14") << "20261214080506" << "2026-12-14 08:05:06";
        QTest::newRow("17: milliseconds dropped") << "20261214080506999" << "2026-12-14 08:05:06";
        // One digit more than the longest accepted form: an unknown length gives an empty line and
        // not a shortened date.
        QTest::newRow("18: no pattern") << "202612140805069990" << "";
        // With 14 characters this has an accepted length, so it must be turned down because of the
        // xx in place of the minutes.
        QTest::newRow("not a time") << "2026121408xx06" << "";
    }
    void dateLineByTextLength()
    {
        QFETCH(QString, time);
        QFETCH(QString, shown);
        auto voice = cellFor<QZ_VoiceTableViewCell>(ChatFixture::message("v", "DF", time, true), 61);
        QCOMPARE(voice->dateLabel()->text(), shown);
        // The same times go through a second row type, so a row that formatted its date
        // differently would be noticed.
        auto position = cellFor<QZ_VPositionTableViewCell>(ChatFixture::message("p", "PO", time, true));
        QCOMPARE(position->dateLabel()->text(), shown);
    }

    void emoticonOnItsWayShowsTheTimeItWasMade()
    {
        // The message time stays empty, which leaves mSendingTime as the only time the row can
        // show.
        QZ_LuvetraVoiceMode voice = ChatFixture::message("e", "EI", {}, false);
        voice.mSendingTime = QStringLiteral("20261214080506");
        voice.mVoiceState = QZ_LuvetraVoiceMode::State::Queued;
        auto emoticon = cellFor<QZ_EmojiTableViewCell>(voice);
        QCOMPARE(emoticon->dateLabel()->text(), QStringLiteral("2026-12-14 08:05:06"));
        QVERIFY(emoticon->sendingAnimation());
        QVERIFY(emoticon->statusImage()->isHidden());
        // The other rows leave the line empty until the message has its time.
        auto text = cellFor<QZ_ChatTextTableViewCell>([&] { auto v = voice; v.mSourceType = "TX"; return v; }());
        // This message differs from the emoticon only in its type, so the empty line comes from
        // the kind of row and not from the data.
        QCOMPARE(text->dateLabel()->text(), QString());
    }

    void relationPictureByHeadType_data()
    {
        // The number in the file name is the relation plus one: 0 gives 1 and 4 gives 5. A missing
        // relation counts as 1 and gives 2. Which family of pictures is used depends on product
        // and sVer together: vq71 has the middle heads at SV10 and the new ones at SV70.
        QTest::addColumn<QString>("productId");
        QTest::addColumn<QString>("sVer");
        QTest::addColumn<QVariant>("relation");
        QTest::addColumn<QString>("picture");
        QTest::newRow("old heads, 0") << "vq18w" << "SV10" << QVariant(0) << "qzadd_relation_1.png";
        QTest::newRow("old heads, missing") << "vq18w" << "SV10" << QVariant() << "qzadd_relation_2.png";
        QTest::newRow("middle heads, 4") << "vq71" << "SV10" << QVariant(4) << "qzadd_relationnew_5.png";
        QTest::newRow("middle heads, missing") << "vq71" << "SV10" << QVariant() << "qzadd_relationnew_2.png";
        QTest::newRow("new heads, 0") << "p3708" << "SV10" << QVariant(0) << "qzadd_relation_vq71v64_1.png";
        // The relation may come as text too: "2" has to give picture 3 just as the number would.
        QTest::newRow("new heads, text 2") << "vq71" << "SV70" << QVariant("2") << "qzadd_relation_vq71v64_3.png";
    }
    void relationPictureByHeadType()
    {
        QFETCH(QString, productId);
        QFETCH(QString, sVer);
        QFETCH(QVariant, relation);
        QFETCH(QString, picture);
        QVariantMap device{{"imei", ChatFixture::kImei}, {"productId", productId}, {"sVer", sVer}};
        // For a missing relation the key is left out altogether, instead of being stored with an
        // invalid value.
        if (relation.isValid())
            device.insert("relationShipPic", relation);
        QCOMPARE(QZ_ChatCellBase::relationPictureName(device), picture);
        // The name is put together from parts, so a matching string alone does not prove that such
        // a picture exists; loading it does.
        QVERIFY2(!QZ_ViewStyle::image(picture).isNull(), "the picture is one of ours");
    }

    void unknownWatchFallsBackToDefaultPictures()
    {
        // This IMEI belongs to neither watch of the fixture, so there is no product, sVer or
        // relation to go by. The expected picture is the new heads' number 2, the one for a
        // missing relation.
        auto sent = cellFor<QZ_VoiceTableViewCell>(ChatFixture::message("v", "DF", {}, false, "869999999999999"), 61);
        QCOMPARE(sent->rightPortrait()->property("imageName").toString(), QStringLiteral("qzadd_relation_vq71v64_2.png"));
        QVERIFY(!sent->rightPortrait()->pixmap().isNull());
        auto received = cellFor<QZ_VoiceTableViewCell>(ChatFixture::message("w", "DF", {}, true, "869999999999999"), 61);
        QVERIFY(!received->leftPortrait()->pixmap().isNull());
    }

    void customAvatarAddress_data()
    {
        QTest::addColumn<QVariantMap>("record");
        QTest::addColumn<QString>("url");
        // Read from the running configuration, because the expected address depends on it. Without
        // an upload address the result must be empty, not a bare "a.png".
        const QString deployment = QZ_SystemConfig::shareSystemConfig()->getHttpUploadImagesUrl();
        // The record names a server of its own, and that one goes before the deployment's.
        QTest::newRow("record's server") << QVariantMap{{"avatarFn", "a.png"}, {"imageServer", "https://img.test/"}}
                                         << "https://img.test/a.png";
        QTest::newRow("deployment's server")
            << QVariantMap{{"avatarFn", "a.png"}} << (deployment.isEmpty() ? QString() : deployment + "a.png");
        QTest::newRow("no avatar") << QVariantMap{{"imageServer", "https://img.test/"}} << "";
        // A server that is not http gives no address at all; the deployment's server does not step
        // in for it.
        QTest::newRow("not http") << QVariantMap{{"avatarFn", "a.png"}, {"imageServer", "file:///etc/"}} << "";
    }
    void customAvatarAddress()
    {
        QFETCH(QVariantMap, record);
        QFETCH(QString, url);
        QCOMPARE(QZ_ChatCellBase::customAvatarUrl(record), url);
    }

    void marksFollowTheShownState_data()
    {
        QTest::addColumn<bool>("received");
        QTest::addColumn<State>("state");
        QTest::addColumn<bool>("animation");
        QTest::addColumn<bool>("failure");
        QTest::newRow("sent, queued") << false << State::Queued << true << false;
        QTest::newRow("sent, sending") << false << State::Sending << true << false;
        QTest::newRow("sent") << false << State::Sent << false << false;
        QTest::newRow("sent, failed") << false << State::Failed << false << true;
        QTest::newRow("arriving") << true << State::Receiving << true << false;
        QTest::newRow("received") << true << State::Received << false << false;
        // A number outside the known states may be found in the table. The state it is mapped to
        // must show neither the animation nor the failure mark, in either direction.
        const State noState = QZ_LuvetraVoiceMode::stateOfStored(7);
        QTest::newRow("sent, a stored number of no state") << false << noState << false << false;
        QTest::newRow("received, a stored number of no state") << true << noState << false << false;
    }
    void marksFollowTheShownState()
    {
        QFETCH(bool, received);
        QFETCH(State, state);
        QFETCH(bool, animation);
        QFETCH(bool, failure);
        QZ_LuvetraVoiceMode voice = ChatFixture::message("v", "DF", "20261214080000", received);
        voice.mVoiceState = state;
        // Marked as played so that the unread dot has to stay hidden on received rows too.
        voice.mIsPlayed = true;
        // The same row shown first for a message in the opposite condition keeps nothing of it.
        QZ_LuvetraVoiceMode earlier = voice;
        // A row that should end with the animation starts finished, and one that should end
        // without it starts moving. For "sent, failed" the cell shows Sending first, so the
        // animation has to go and the failure mark has to appear.
        earlier.mVoiceState = animation ? (received ? State::Received : State::Sent)
                                        : (received ? State::Receiving : State::Sending);
        auto cell = cellFor<QZ_VoiceTableViewCell>(earlier, 61);
        cell->setMLuvetraVoice(voice);
        QCOMPARE(bool(cell->sendingAnimation()), animation);
        // Counting the child views catches a GIF view left over from the earlier message, which
        // the accessor alone would not reveal.
        QCOMPARE(cell->findChildren<QZ_GifView *>().size(), animation ? 1 : 0);
        QCOMPARE(cell->statusImage()->isVisibleTo(cell.get()), failure);
        QVERIFY(!cell->unreadDot()->isVisibleTo(cell.get())); // played, or not the watch's
    }

    void textAndSnapshotFailureMarks()
    {
        QZ_LuvetraVoiceMode voice = ChatFixture::message("t", "TX", "20261214080000", false);
        voice.mVoiceState = State::Failed;
        auto text = cellFor<QZ_ChatTextTableViewCell>(voice);
        QVERIFY(!text->failureMark()->isHidden());
        voice.mVoiceState = State::Sent;
        // The cell that just showed the failure gets the sent message, so the mark has to be taken
        // away and not merely never set.
        text->setMLuvetraVoice(voice);
        QVERIFY(text->failureMark()->isHidden());
        voice.mSourceType = "DI";
        voice.mVoiceState = State::Failed;
        // The message names no picture file, which makes this the missing-photo case as well.
        auto snapshot = cellFor<QZ_VoiceCapturePicCell>(voice);
        QVERIFY(!snapshot->failureMark()->isHidden());
        QVERIFY2(!snapshot->photoButton()->icon().isNull(), "a missing photo shows the placeholder");
    }

    void receivedRowsOtherThanVoiceAreReadOnDisplay()
    {
        const QStringList types{"DF", "TX", "EI", "PO", "DI"};
        for (const QString &type : types) {
            // The type doubles as the message id, which keeps the five stored messages apart.
            QZ_LuvetraVoiceMode voice = ChatFixture::message(type, type, "20261214080000", true);
            voice.mVoiceWavPath = type == "TX" ? textRecord("hi") : QString();
            ChatFixture::store(voice);
        }
        QZ_VoiceManagerment *exchange = QZ_VoiceManagerment::shareInstance();
        // The IMEI and "7001" must match what message() took from the device, or the stored
        // messages would not belong to this conversation.
        exchange->initDeviceImeiWithWearId(ChatFixture::kImei, "7001");
        // All five start unread. Handing the messages to their cells below is the only thing that
        // changes this count.
        QCOMPARE(exchange->getUnreadMsgCount(ChatFixture::kImei, "7001"), 5);
        for (const QZ_LuvetraVoiceMode &voice : exchange->getVoiceInfoArray()) {
            const QString &type = voice.mSourceType;
            std::unique_ptr<QZ_ChatCellBase> cell;
            if (type == "DF")
                cell = cellFor<QZ_VoiceTableViewCell>(voice, 61);
            else if (type == "TX")
                cell = cellFor<QZ_ChatTextTableViewCell>(voice);
            else if (type == "EI")
                cell = cellFor<QZ_EmojiTableViewCell>(voice);
            else if (type == "PO")
                cell = cellFor<QZ_VPositionTableViewCell>(voice);
            else
                cell = cellFor<QZ_VoiceCapturePicCell>(voice);
            // A voice message and a snapshot stay unread when their row appears; for the other
            // three types, being displayed is being read.
            const bool readOnDisplay = type == "TX" || type == "EI" || type == "PO";
            QCOMPARE(cell->mLuvetraVoice().mIsPlayed, readOnDisplay);
            if (type == "DF")
                QVERIFY(!static_cast<QZ_VoiceTableViewCell *>(cell.get())->unreadDot()->isHidden());
        }
        // 5 - 3 = 2. The count is asked of the exchange and not of the cells, so it shows that the
        // read marks went beyond each cell's own message.
        QCOMPARE(exchange->getUnreadMsgCount(ChatFixture::kImei, "7001"), 2); // the voice and the snapshot
    }

    void playAnimationRunsOnceForTheDuration()
    {
        QZ_LuvetraVoiceMode voice = ChatFixture::message("v", "DF", "20261214080000", false);
        voice.mVoiceDuration = 3;
        auto cell = cellFor<QZ_VoiceTableViewCell>(voice, 61);
        cell->playVoiceAction();
        // A second start during the animation must not put another GIF view on top of the first.
        cell->playVoiceAction();
        QCOMPARE(cell->findChildren<QZ_GifView *>().size(), 1);
        QCOMPARE(cell->playAnimation()->gifName(), QStringLiteral("qzvoice_play_rightgif"));
        QCOMPARE(cell->bubble()->imageName(), QStringLiteral("qzvoice_playingback_right.png"));
        // 3 s are 3000 ms: the animation still runs at 2999 and has ended one millisecond later,
        // when the bubble also gets its normal picture back.
        QZ_Timing::advance(2999);
        QVERIFY(cell->isPlayingAnimation());
        QZ_Timing::advance(1);
        QVERIFY(!cell->isPlayingAnimation());
        QVERIFY(!cell->playAnimation());
        QCOMPARE(cell->bubble()->imageName(), QStringLiteral("qzvoice_normalback_right.png"));

        // A message without a duration plays its animation for 1 s.
        voice.mVoiceDuration = 0;
        // The same cell is used again after its first animation ended, so this also shows that it
        // can be started anew.
        cell->setMLuvetraVoice(voice);
        cell->playVoiceAction();
        // The 1 s is tested to the millisecond as well, and agrees with the 1 that the label shows
        // for such a message.
        QZ_Timing::advance(999);
        QVERIFY(cell->isPlayingAnimation());
        QZ_Timing::advance(1);
        QVERIFY(!cell->isPlayingAnimation());
    }
};

QZ_TEST_REGISTER(TstChatCells)
#include "tst_chatcells.moc"
