/*
 * Exercises the watch profile screen end to end: a test types into the form, lets the screen send
 * its frame, waits for the reply to be read and then compares four places with each other. These
 * are the JSON on the wire, the toast or alert, the stored device data and the form itself. The
 * server is started once for the class, while init sets up and logs in again before each test, so
 * a test begins with the demo world and a logged-in guardian. A profile and its head photo travel
 * in separate frames, and many waits below exist to keep those two apart.
 */
#include "DevServerAccountWords.h"
#include "DevServerRelations.h"
#include "QZTest.h"
#include "QZ_CodeButtonCountdown.h"
#include "QZ_GuardianRelationSection.h"
#include "QZ_SocketWearer.h"
#include "WatchProfileFixture.h"
#include "WindowInput.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

// The watch screen against the simulated device server with the demo world: binding the spare
// watch with the code it shows, saving a profile with and without a new head photo, unbinding,
// and what the replies do to the form.
class TstWatchProfile : public QObject {
    Q_OBJECT

    WatchProfileFixture f;

    // Both replies are awaited, not just the code's, so that no late tracker info is still on its
    // way while the caller goes on filling the form. The && chain stops at the first step that
    // fails, which spares the later waits.
    bool asksForTheCode(const QString &imei)
    {
        f.type("mImeiField", imei);
        f.child<QPushButton>("mGetVerifyBtn")->click();
        return f.answerAlert(QZ_AddDeviceViewController::kWatchCodeTag, 0)
               && f.app.waitForRead("R_G_TRACKER_VALIDATION_CODE") && f.app.waitForRead("R_G_TRACKER_INFO");
    }

    // Leaves the watch number alone, because the reply to the code request fills it. The code
    // comes from the simulated accounts, so it is the one the server will accept. Both callers run
    // asksForTheCode first.
    void fillSpareWatch()
    {
        f.type("mNicknameField", "小亮");
        f.type("mVerifyCodeField", f.app.simulation->accounts().watchCode(WatchProfileFixture::kSpare));
    }

private slots:
    void initTestCase() { QVERIFY(f.app.start()); }
    // A failed login here makes Qt Test skip the test function, so the tests themselves can take
    // the session for granted.
    void init()
    {
        f.setUp();
        QVERIFY(f.app.logIn("13800000000", "demo1234"));
    }
    void cleanup() { f.app.tearDown(); }

    // avatarStatus is the status the server gives the photo: "0" leaves the simulation's own
    // handler in place, anything else installs the refusing one.
    void bindsTheSpareWatchWithItsCode_data()
    {
        QTest::addColumn<bool>("withPhoto");
        QTest::addColumn<QString>("avatarStatus");
        QTest::newRow("no photo: no avatar frame") << false << "0";
        QTest::newRow("photo accepted: stored after the flow closed") << true << "0";
        QTest::newRow("photo refused: never stored") << true << "1";
    }
    void bindsTheSpareWatchWithItsCode()
    {
        QFETCH(bool, withPhoto);
        QFETCH(QString, avatarStatus);
        if (avatarStatus != "0")
            f.app.server.on("C_WEARER_AVATAR", [](const DevServerFrame &request) {
                // The request's field 1 is echoed back behind the status 1, in the same layout as
                // the accepting answer built further down.
                return QByteArrayList{"R_C_WEARER_AVATAR&1&" + request.field(1).toUtf8() + "&refused"};
            });
        QVERIFY(f.open(QZ_AddDeviceViewController::Add));
        QVERIFY(asksForTheCode(WatchProfileFixture::kSpare));
        QCOMPARE(f.child("mWatchNumField")->text(), QString("13900000004")); // "sim1" filled the empty field
        QCOMPARE(f.screen->guardianSection()->mRelationShipId(), 0); // nobody holds a relation of the spare watch yet
        fillSpareWatch();
        if (withPhoto) {
            f.screen->takeOnePicture(1);
            QVERIFY(f.screen->headImage() != QImage());
        }
        f.screen->manualAddAction();
        QVERIFY(f.app.waitForRead("R_C_WEARER"));

        const QVariantMap wire = f.sentJson("C_WEARER");
        // QVariantMap keeps its keys sorted, so this compares the exact set of keys whatever their
        // order in the JSON. An added or a dropped key both fail here.
        QCOMPARE(QStringList(wire.keys()),
                 (QStringList{"dob", "gender", "height", "imei", "markPicId", "mobile", "name", "relationship",
                              "relationshipName", "relationshipPic", "userMobile", "validationCode", "weight"}));
        QCOMPARE(wire.value("name").toString(), QString("小亮"));
        QCOMPARE(wire.value("userMobile").toString(), QString("13800000000")); // the login name, a phone number
        // The flow may already be deleted or merely dismissed when the reply has been read; either
        // counts as closed.
        QVERIFY(f.flow.isNull() || !f.flow->isPresented());
        QVERIFY(f.shown("toast").contains("添加成功"));
        const QVariantMap bound = QZ_GlobalData::shareQZData()->getOneDeviceInfoByImei(WatchProfileFixture::kSpare);
        QCOMPARE(bound.value("wearName").toString(), QString("小亮"));

        // The id comes from the stored record after the bind, since a watch being added has none
        // that the test could know beforehand. The photo is looked up under it.
        const QString wearId = bound.value("wearID").toString();
        if (withPhoto)
            QVERIFY(f.app.server.waitForWord("C_WEARER_AVATAR"));
        QVERIFY(f.app.roundTrip("Q_WEARER&1", "R_Q_WEARER")); // the avatar reply, if any, has been read
        // The count is taken after the round trip, so a photo frame sent by mistake in the "no
        // photo" row would have reached the server by now.
        QCOMPARE(f.app.server.countOf("C_WEARER_AVATAR"), withPhoto ? 1 : 0);
        // Worked through the rows: without a photo the right side is true and the image must be
        // null; with status "0" both halves are false and an image must be there; with status "1"
        // it is true again, so a refused photo leaves nothing behind.
        QCOMPARE(QZ_GlobalData::shareQZData()->getOneDeviceHeadImg(wearId).isNull(), !withPhoto || avatarStatus != "0");
    }

    void codeReplyFillsOnlyAnEmptyWatchNumber_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty: the watch's SIM") << "" << "13900000004";
        QTest::newRow("typed: kept") << "13911112222" << "13911112222";
    }
    void codeReplyFillsOnlyAnEmptyWatchNumber()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QVERIFY(f.open(QZ_AddDeviceViewController::Add));
        // Typed before the code is asked for, so the field is already filled, or still empty, when
        // the reply brings the SIM number.
        f.type("mWatchNumField", typed);
        QVERIFY(asksForTheCode(WatchProfileFixture::kSpare));
        QCOMPARE(f.child("mWatchNumField")->text(), shown);
    }

    // QZ_Timing::advance moves the timers on without real waiting. After 59 of the 60 seconds the
    // text is "1s"; the last second brings back the title and enables the button, so "0s" is not
    // what the guardian ends up seeing.
    void codeButtonCountsSixtySecondsDown()
    {
        QVERIFY(f.open(QZ_AddDeviceViewController::Add));
        QVERIFY(asksForTheCode(WatchProfileFixture::kSpare));
        auto *button = f.child<QPushButton>("mGetVerifyBtn");
        QCOMPARE(button->text(), QString("60s"));
        QVERIFY(!button->isEnabled());
        QZ_Timing::advance(59 * 1000);
        QCOMPARE(button->text(), QString("1s"));
        QZ_Timing::advance(1000);
        QCOMPARE(button->text(), QString("点击获取验证码"));
        QVERIFY(button->isEnabled());
    }

    void wrongCodeShowsTheServersMessageAndKeepsTheForm()
    {
        QVERIFY(f.open(QZ_AddDeviceViewController::Add));
        QVERIFY(asksForTheCode(WatchProfileFixture::kSpare));
        fillSpareWatch();
        // Replaces the right code that fillSpareWatch has just typed, so the code is the one thing
        // wrong with this form.
        f.type("mVerifyCodeField", "000000");
        f.screen->manualAddAction();
        QVERIFY(f.app.waitForRead("R_C_WEARER"));
        QVERIFY(f.app.alertTexts().contains("温馨提示|验证码错误"));
        // The flow must still exist and be on screen, as the guardian corrects the code in the
        // same form.
        QVERIFY(f.flow && f.flow->isPresented());
        QCOMPARE(f.child("mNicknameField")->text(), QString("小亮"));
    }

    // The code field is a phone's bordered field: as tall as the button beside it, its text clear
    // of the rounded border.
    void codeFieldStandsLikeItsButton()
    {
        QVERIFY(f.open(QZ_AddDeviceViewController::Add));
        QLineEdit *field = f.child("mVerifyCodeField");
        auto *button = f.child<QPushButton>("mGetVerifyBtn");
        QVERIFY(field->isVisible() && button->isVisible());
        // Two pixels of difference are allowed, for the two widgets draw their borders in their
        // own way.
        QVERIFY2(qAbs(field->height() - button->height()) <= 2,
                 qPrintable(QStringLiteral("field %1, button %2").arg(field->height()).arg(button->height())));
        // Nothing has been typed, so the cursor stands where the first character would be drawn.
        // Its centre therefore gives the distance from the field's left edge to its text.
        const int textStart = field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
        QVERIFY2(textStart >= 8, qPrintable(QString::number(textStart)));
    }

    // View mode shows the guardian's portrait in its colours, not greyed like a button switched
    // off; edit mode frames the name, as every field the guardian types in, and gives "拍照" room.
    void portraitInColoursAndNameFramedInEdits()
    {
        QVERIFY(f.open(QZ_AddDeviceViewController::View, WatchProfileFixture::kVq71));
        QPushButton *portrait = f.screen->guardianSection()->portraitButton();
        // The portrait has to be disabled here, otherwise the colour check below would pass
        // without proving anything about the disabled look.
        QVERIFY(portrait->isVisible() && !portrait->isEnabled());
        const QImage drawn = portrait->grab().toImage();
        // Grey pixels have a saturation of 0, so a greyed portrait stays low all over. The highest
        // value of the whole drawing is enough: one pixel above 80 on the scale to 255 shows that
        // colour survived.
        int mostSaturated = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                mostSaturated = qMax(mostSaturated, drawn.pixelColor(x, y).hsvSaturation());
        QVERIFY2(mostSaturated > 80, qPrintable(QStringLiteral("saturation %1 at most").arg(mostSaturated)));

        // Probes one pixel in the first column at half height, away from the rounded corners. An
        // opaque pixel darker than 230 of 255 counts as frame; a transparent or nearly white one
        // does not.
        const auto frameAtLeftEdge = [this] {
            const QImage name = f.child("mNicknameField")->grab().toImage();
            const QColor edge = name.pixelColor(0, name.height() / 2);
            return edge.alpha() == 255 && edge.lightness() < 230;
        };
        // The same probe must fail in view mode first, or its success after the switch to edit
        // mode would say nothing.
        QVERIFY(!frameAtLeftEdge());
        WindowInput::tap(f.screen->rightBarItems().value(0));
        QCOMPARE(f.screen->mShowType(), int(QZ_AddDeviceViewController::Edit));
        QVERIFY(frameAtLeftEdge());
        auto *camera = f.child<QPushButton>("mOpenCamera");
        QVERIFY(camera->isVisible());
        // The button needs the text's width plus 16 pixels, 8 on each side; a text of 28 pixels
        // asks for 44.
        const int text = QFontMetrics(camera->font()).horizontalAdvance(camera->text());
        QVERIFY2(camera->width() >= text + 16, qPrintable(QStringLiteral("%1 px for %2 px of text").arg(camera->width()).arg(text)));
    }

    // The code is not asked for, so the field stays empty while the IMEI, name and watch number
    // are filled in. The alert is checked without a wait because the form finds the problem
    // itself, and no C_WEARER frame may have gone out.
    void emptyCodeIsRefusedBeforeSending()
    {
        QVERIFY(f.open(QZ_AddDeviceViewController::Add));
        f.type("mImeiField", WatchProfileFixture::kSpare);
        f.type("mNicknameField", "小亮");
        f.type("mWatchNumField", "13900000004");
        f.screen->manualAddAction();
        QVERIFY(f.app.alertTexts().contains("温馨提示|请输入验证码"));
        QCOMPARE(f.app.server.countOf("C_WEARER"), 0);
    }

    void saveReturnsToViewMode_data()
    {
        QTest::addColumn<bool>("withPhoto");
        QTest::newRow("profile only") << false;
        QTest::newRow("profile and head photo") << true;
    }
    void saveReturnsToViewMode()
    {
        QFETCH(bool, withPhoto);
        QVERIFY(f.open(QZ_AddDeviceViewController::Edit, WatchProfileFixture::kVq71));
        // Lets the reply arrive before the test types, so that it cannot come in between the
        // typing and the save.
        QVERIFY(f.app.waitForRead("R_G_TRACKER_INFO"));
        f.type("mUserMobileField", "13911112222");
        f.type("mHeightField", "130");
        if (withPhoto)
            f.screen->takeOnePicture(1);
        f.screen->naviRightSaveAction();
        QVERIFY(f.app.waitForRead("R_U_WEARER"));
        if (withPhoto) { // saved once the photo is stored too
            QVERIFY(f.app.server.waitForWord("C_WEARER_AVATAR"));
            QVERIFY(f.app.roundTrip("Q_WEARER&1", "R_Q_WEARER")); // the avatar reply has been read
        }

        const QVariantMap wire = f.sentJson("U_WEARER");
        QCOMPARE(wire.value("id").toString(), QString("5001"));
        // The guardian's number was changed, so the old one goes along as prevUserMobile; the new
        // one is checked in the field below.
        QCOMPARE(wire.value("prevUserMobile").toString(), QString("13800000000"));
        QCOMPARE(wire.value("height").toDouble(), 130.0);
        QVERIFY(!wire.contains("validationCode"));
        QVERIFY(!wire.contains("avatarFn")); // optional keys only when not empty
        QCOMPARE(f.screen->mShowType(), int(QZ_AddDeviceViewController::View));
        QCOMPARE(f.screen->title(), QString("查看资料"));
        QVERIFY(f.shown("toast").contains("保存成功"));
        QCOMPARE(f.child("mUserMobileField")->text(), QString("13911112222"));
        // When this reply has been read, a photo frame sent earlier would have been received too.
        // That makes the count of 0 in the "profile only" row meaningful.
        QVERIFY(f.app.roundTrip("Q_WEARER&1", "R_Q_WEARER"));
        QCOMPARE(f.app.server.countOf("C_WEARER_AVATAR"), withPhoto ? 1 : 0);
        if (withPhoto) {
            const QByteArray upload = f.sent("C_WEARER_AVATAR").payload;
            const QList<QByteArray> fields = upload.split('&');
            QVERIFY(fields.size() >= 4);
            const QVariantMap header = QJsonDocument::fromJson(fields.at(2)).object().toVariantMap();
            QCOMPARE(QStringList(header.keys()), (QStringList{"dataLength", "filename", "lut", "wearerId"}));
            QCOMPARE(header.value("wearerId").toString(), QString("5001"));
            // The PNG may contain '&' bytes of its own, so it cannot be taken from the split list.
            // It starts behind the first three fields and their three separators: with fields of
            // 15, 2 and 90 bytes, at byte 110. For the same reason the number of fields is checked
            // as at least four, not exactly four.
            const QByteArray png = upload.mid(fields.at(0).size() + fields.at(1).size() + fields.at(2).size() + 3);
            // dataLength counts the PNG's bytes alone, without the header or the separators.
            QCOMPARE(header.value("dataLength").toString(), QString::number(png.size()));
            // The hex escape ends after 89 because P is no hex digit, so this is the byte 0x89
            // followed by the letters PNG.
            QVERIFY(png.startsWith("\x89PNG"));
        }
    }

    // The profile itself is accepted in all three rows; only the fate of the photo differs, and
    // the message has to follow the photo.
    void newHeadPhotoIsSavedOnlyWhenTheServerStoresIt_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("message");
        QTest::newRow("stored") << "stored" << "保存成功";
        QTest::newRow("refused: the photo from before") << "refused" << "请求失败";
        QTest::newRow("link lost first: the photo from before") << "link lost" << "网络请求失败,请重试";
    }
    void newHeadPhotoIsSavedOnlyWhenTheServerStoresIt()
    {
        QFETCH(QString, answer);
        QFETCH(QString, message);
        // The server holds its answer until the screen has been seen waiting for it: answered at
        // once, a busy machine could show the outcome before the first look.
        QByteArray heldAnswer;
        // heldAnswer is captured by reference because the test pushes it later, after the handler
        // has built it from the request. Returning an empty list sends nothing for now. In the
        // "link lost" row it stays empty and is not used.
        f.app.server.on("C_WEARER_AVATAR", [answer, &heldAnswer](const DevServerFrame &request) {
            const QByteArray echo = request.field(1).toUtf8();
            if (answer == "refused") {
                heldAnswer = "R_C_WEARER_AVATAR&1&" + echo + "&refused";
            } else if (answer == "stored") {
                const QJsonObject info = QJsonDocument::fromJson(request.field(2).toUtf8()).object();
                // The accepting answer repeats the wearerId and lut of the request, so it refers
                // to the very photo that was uploaded.
                const QJsonObject stored{{"wearerId", info.value("wearerId")}, {"lut", info.value("lut")}};
                heldAnswer = "R_C_WEARER_AVATAR&0&" + echo + "&" + QJsonDocument(stored).toJson(QJsonDocument::Compact);
            }
            return QByteArrayList{};
        });
        QVERIFY(f.open(QZ_AddDeviceViewController::Edit, WatchProfileFixture::kVq71));
        QVERIFY(f.app.waitForRead("R_G_TRACKER_INFO"));
        const QVariant wearId = QZ_GlobalData::shareQZData()->getOneDeviceInfoByImei(WatchProfileFixture::kVq71).value("wearID");
        // Both the stored and the shown photo are noted before the new one is taken; the failing
        // rows must come back to exactly these.
        const QImage storedBefore = QZ_GlobalData::shareQZData()->getOneDeviceHeadImg(wearId);
        const QImage shownBefore = f.screen->headImage();
        f.screen->takeOnePicture(1);
        QVERIFY(f.screen->headImage() != shownBefore);
        QWidget *window = QZ_KeyWindow::window();
        // The click below goes through the native window handle, so the window has to be exposed
        // first.
        QVERIFY(QTest::qWaitForWindowExposed(window, QZTest::kEventMsecs));
        QPushButton *save = nullptr;
        // The object name alone is not enough to pick the button, so it must also be visible and
        // carry the save text.
        for (QPushButton *button : window->findChildren<QPushButton *>("naviRightBtn"))
            if (button->isVisible() && button->text() == "保存")
                save = button;
        QVERIFY(save);
        // The event goes to the QWindow, so the button's centre is mapped into window coordinates.
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, save->mapTo(window, save->rect().center()));
        QVERIFY(f.app.waitForRead("R_U_WEARER"));
        QVERIFY(f.app.server.waitForWord("C_WEARER_AVATAR", QZTest::kEventMsecs));
        // At this point the profile reply has been read and the photo has reached the server, but
        // its answer is still held. This is the moment at which success could be announced too
        // early.
        QVERIFY(!f.shown("toast").contains("保存成功")); // the photo is not stored yet
        if (answer == "link lost") {
            f.app.server.dropConnections();
        } else {
            f.app.server.push(heldAnswer);
            QVERIFY(f.app.roundTrip("Q_WEARER&1", "R_Q_WEARER")); // the avatar reply has been read
        }
        // Retried, because the loss of the connection reaches the screen through the event loop at
        // some later moment.
        QTRY_VERIFY(f.shown("toast").contains(message));
        const QImage storedAfter = QZ_GlobalData::shareQZData()->getOneDeviceHeadImg(wearId);
        if (answer == "stored") {
            QVERIFY(storedAfter != storedBefore);
            // The screen must show the image as it was stored, not merely some new one.
            QCOMPARE(f.screen->headImage(), storedAfter);
            return;
        }
        // Although the profile was saved, no success may be shown, and both the store and the
        // screen are back at the earlier photo.
        QVERIFY(!f.shown("toast").contains("保存成功"));
        QCOMPARE(storedAfter, storedBefore);
        QCOMPARE(f.screen->headImage(), shownBefore);
    }

    void unbindClosesTheFlowAndForgetsTheWatch()
    {
        QVERIFY(f.open(QZ_AddDeviceViewController::View, WatchProfileFixture::kVq18w));
        f.child<QPushButton>("mDeleteBtn")->click();
        // The confirming button is number 1 in this alert, whereas the alert for the code is
        // confirmed with number 0.
        QVERIFY(f.answerAlert(QZ_AddDeviceViewController::kDeleteTag, 1));
        QVERIFY(f.app.waitForRead("R_D_WEARER"));
        // Field 2 of the request carries the wearer id; 5003 is the one of this watch.
        QCOMPARE(f.sent("D_WEARER").field(2), QString("5003"));
        QVERIFY(f.flow.isNull() || !f.flow->isPresented());
        QVERIFY(QZ_GlobalData::shareQZData()->getOneDeviceInfoByImei(WatchProfileFixture::kVq18w).isEmpty());
    }

    void relationsTakenFollowTheOtherGuardians()
    {
        // The p3708's other guardian, 13800000002, is its 妈妈.
        QVERIFY(f.open(QZ_AddDeviceViewController::Edit, WatchProfileFixture::kP3708));
        QVERIFY(f.app.waitForRead("R_G_TRACKER_INFO"));
        // The mask marks a taken relation by its position. This guardian sees the second place
        // taken by the other one and holds relation 0 himself. Asked on behalf of "10002", the
        // mask has the first place set instead, so a guardian's own relation does not count as
        // taken for him.
        QCOMPARE(f.screen->guardianSection()->mTrackerBindedRS().value("relationship").toString(), QString("010000"));
        QCOMPARE(f.screen->guardianSection()->mRelationShipId(), 0);
        QCOMPARE(f.app.simulation->relations().takenMask(WatchProfileFixture::kP3708, "10002"), QString("100000"));
    }

    // Name and photo are changed but not saved. Then the wearer list is read again and the watches
    // push new data, two occasions on which a careless refresh would put the stored values back
    // into the form.
    void pushesInEditModeKeepWhatWasTyped()
    {
        QVERIFY(f.open(QZ_AddDeviceViewController::Edit, WatchProfileFixture::kVq71));
        f.type("mNicknameField", "明明");
        f.screen->takeOnePicture(1);
        const QImage photo = f.screen->headImage();
        QVERIFY(f.app.roundTrip("Q_WEARER&1", "R_Q_WEARER"));
        // One period of the world: every walking watch pushes its latest data.
        QZ_Timing::advance(60 * 1000);
        QVERIFY(f.app.waitForRead("TLD"));
        QCOMPARE(f.child("mNicknameField")->text(), QString("明明"));
        QCOMPARE(f.screen->headImage(), photo);
        // The expected charge is read from the store after the push, as the simulated watch
        // decides the value. The label must follow it even though the typed fields stay untouched.
        const int power = QZ_GlobalData::shareQZData()->getDeviceLatestPower(WatchProfileFixture::kVq71);
        QCOMPARE(f.child<QLabel>("mPowerLabel")->text(), QString("%1%").arg(power));
    }
};

// The class has Q_OBJECT inside a .cpp file, so its moc output has to be included here, after the
// class is complete.
QZ_TEST_REGISTER(TstWatchProfile)
#include "tst_watchprofile.moc"
