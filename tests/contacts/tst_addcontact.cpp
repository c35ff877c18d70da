/*
 * Drives the contact editor by taps and key presses and checks the contact map it hands back on
 * save. edit() opens it above a root screen with a recording delegate; a test then changes head,
 * name, number or photo and saves. A photo travels from the scripted album answer through the
 * sheet to the simulator's image service, and the stored picture's name comes back as the avatar.
 * The services start once, while login and photo source are set up anew around each test.
 */
#include "PhoneBookFixture.h"
#include "QZ_AddContactViewController.h"
#include "QZ_AddContact_Delegate.h"
#include "QZ_CustomTitleAlertView.h"
#include "QZ_SystemConfig.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScopeGuard>

namespace {
// Takes the editor's result as the phone book does.
class RecordingContactDelegate : public QObject, public QZ_AddContact_Delegate {
public:
    // Gets one entry per accepted save; staying empty is how the tests see a refusal.
    QList<QVariantMap> results;
    void QZ_AddContact_Info(const QVariantMap &contact) override { results << contact; }
};
} // namespace

// The contact editor: its first head and name, the head grid's names, the photo taken from the
// album and uploaded to the simulator's image service, and the refusals of "保存".
class TstAddContact : public QObject {
    Q_OBJECT
    PhoneBookFixture f;
    // Set by edit() and owned by the navigation controller, so it is valid until cleanup() deletes
    // that controller. A test that opens the editor by name leaves it unset.
    RecordingContactDelegate *delegate = nullptr;

    QZ_AddContactViewController *edit(const QVariantMap &contact, bool showPhone = true)
    {
        delegate = new RecordingContactDelegate;
        f.navigation = new QZ_NavigationController(new QZ_BaseViewController);
        // Parenting ties the delegate's life to the stack that holds the editor, so tearDown()
        // frees both together.
        delegate->setParent(f.navigation);
        f.navigation->presentIn(QZ_KeyWindow::window());
        auto *editor = new QZ_AddContactViewController;
        editor->initAddContactViewWithDelegateShowPhone(contact, delegate, showPhone);
        f.navigation->pushViewController(editor);
        return editor;
    }
    // The IMEI is looked up in the logged-in account's devices, so this works after init() has
    // run, not before.
    QVariantMap newContact() const { return {{"no", -1}, {"imei", PhoneBookFixture::p3708Imei()}}; }
    // picId 11 puts the editor on the photo head, and avatar with imageServer tells which picture
    // belongs there and where it is served.
    QVariantMap photoContact()
    {
        return {{"no", 2}, {"name", "舅舅"}, {"mobile", "13700000002"}, {"picId", 11}, {"source", 2},
                {"avatar", DevServerImageUploads::kDemoPhoto}, {"imageServer", f.services.imageUploads().imageServer()},
                {"imei", PhoneBookFixture::p3708Imei()}};
    }
    static void tapHead(QZ_AddContactViewController *editor, int head)
    {
        // A tap lands at a position in the window, so a head scrolled out of view must be brought
        // in first. Indexes start at 0: head 3 is the fourth picture.
        editor->mScrollView()->ensureWidgetVisible(editor->mHeadBtnArr().at(head));
        WindowInput::tap(editor->mHeadBtnArr().at(head));
    }
    // Head 11 selected, tapped again, and "从相册中选择" in the sheet; waits for the upload.
    void choosePhoto(QZ_AddContactViewController *editor, const QColor &color = Qt::darkCyan)
    {
        QImage picked(640, 480, QImage::Format_RGB32);
        picked.fill(color);
        // Set before the sheet is used, because the photo source answers as soon as the album is
        // chosen.
        f.photos.setAnswer(QZ_PhotoSource::Origin::Album, {picked, {}});
        // A contact that already has a photo starts on this head; others need one tap to select
        // it. The tap on the border around the selected head is what opens the sheet.
        if (editor->mSelectHeadIndex() != QZ_AddContactViewController::kPhotoHead)
            tapHead(editor, QZ_AddContactViewController::kPhotoHead);
        WindowInput::tap(editor->mHeadBorderView());
        auto *sheet = QZ_KeyWindow::window()->findChild<QZ_CustomTitleAlertView *>("mPhotoSheet");
        QVERIFY(sheet);
        QPushButton *album = nullptr;
        for (QPushButton *button : sheet->buttons())
            if (button->text() == "从相册中选择")
                album = button;
        QVERIFY(album);
        // The sheet's card pops in scaled; its button is pressed as the other photo tests do.
        album->click();
    }
    static void retype(QLineEdit *field, const QString &text)
    {
        // The tap gives the field focus for the keys that follow. Sixty backspaces clear the name
        // a head filled in, and an empty text leaves the field empty.
        WindowInput::tap(field);
        FamilyNumbersFixture::eraseAll(60);
        FamilyNumbersFixture::type(text);
    }

private slots:
    void initTestCase() { QVERIFY(f.start()); }
    void init() { QVERIFY(f.setUp()); }
    void cleanup() { f.tearDown(); }

    void headsNameOnlyANamelessContact_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("firstShown");
        QTest::addColumn<QString>("afterPicture4");
        // With no name given, the field follows the selected head: head 0 gives "爸爸", head 3 "奶奶".
        // A name that came with the contact survives the change.
        QTest::newRow("new contact") << "" << "爸爸" << "奶奶";
        QTest::newRow("named contact") << "老师" << "老师" << "老师";
    }
    void headsNameOnlyANamelessContact()
    {
        QFETCH(QString, name);
        QFETCH(QString, firstShown);
        QFETCH(QString, afterPicture4);
        QVariantMap contact = newContact();
        // Inserting a map overwrites equal keys, so "no" goes from -1 to 1 while the IMEI stays.
        if (!name.isEmpty())
            contact.insert({{"no", 1}, {"name", name}, {"mobile", "13700000001"}});
        QZ_AddContactViewController *editor = edit(contact);
        QCOMPARE(editor->mSelectHeadIndex(), 0);
        QCOMPARE(editor->mNameField()->text(), firstShown);
        tapHead(editor, 3);
        QCOMPARE(editor->mSelectHeadIndex(), 3);
        // The border moves along with the selection and sits centred on the chosen head.
        QCOMPARE(editor->mHeadBorderView()->geometry().center(), editor->mHeadBtnArr().at(3)->geometry().center());
        QCOMPARE(editor->mNameField()->text(), afterPicture4);
        WindowInput::tap(editor->mHeadBorderView()); // a second tap on a preset does nothing
        QVERIFY(!QZ_KeyWindow::window()->findChild<QZ_CustomTitleAlertView *>("mPhotoSheet"));
    }

    void aContactWithAPhotoKeepsIt()
    {
        QZ_AddContactViewController *editor = edit(photoContact());
        QCOMPARE(editor->mSelectHeadIndex(), 11);
        // The editor scrolls down by itself for a contact on the photo head; polled, since the
        // scroll need not be done when the push returns.
        QTRY_VERIFY(editor->mScrollView()->verticalScrollBar()->value() > 0);
        QCOMPARE(editor->mShortMobileFiled()->text(), QString());
        FamilyNumbersFixture::tapSave(editor);
        QVERIFY(f.app.alertTexts().isEmpty());
        QCOMPARE(delegate->results.size(), 1);
        // The comparison is exact: the short number missing from the input comes back as an empty
        // string, and "imei" and "imageServer" are not handed back.
        QCOMPARE(delegate->results.first(),
                 (QVariantMap{{"name", "舅舅"}, {"mobile", "13700000002"}, {"familyMobile", ""}, {"no", 2}, {"picId", 11},
                              {"avatar", DevServerImageUploads::kDemoPhoto}, {"source", 2}}));
        QCOMPARE(f.depth(), 1);
    }

    void saveRefusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<bool>("photoHead");
        QTest::addColumn<QString>("refusal");
        // Each row breaks one condition and meets the others, so the expected alert can come from
        // that condition alone.
        QTest::newRow("no name") << "" << "13700000009" << false << "请输入昵称";
        QTest::newRow("no number") << "Li" << "" << false << "请输入正确的电话号码.";
        QTest::newRow("photo head without a photo") << "Li" << "13700000009" << true << "请选择头像";
    }
    void saveRefusals()
    {
        QFETCH(QString, name);
        QFETCH(QString, mobile);
        QFETCH(bool, photoHead);
        QFETCH(QString, refusal);
        QZ_AddContactViewController *editor = edit(newContact());
        // Retyping matters even for the empty name: a new contact opens with "爸爸" filled in, which
        // would pass the check.
        retype(editor->mNameField(), name);
        retype(editor->mPhoneField(), mobile);
        // A single tap selects the photo head without opening the sheet, so there is no picture
        // when save is tapped.
        if (photoHead)
            tapHead(editor, QZ_AddContactViewController::kPhotoHead);
        FamilyNumbersFixture::tapSave(editor);
        // Alert texts are recorded as title, bar, message.
        QCOMPARE(f.app.alertTexts(), QStringList{"温馨提示|" + refusal});
        QVERIFY(delegate->results.isEmpty());
        // A refused save leaves the editor open above the root screen.
        QCOMPARE(f.depth(), 2);
    }

    void numberFieldsTakeTwentyDigitsOnly()
    {
        QZ_AddContactViewController *editor = edit(newContact());
        // Of the 24 digits typed, the first 20 stay and the final "1234" is refused; "a" and "+"
        // are dropped without using up any of the length.
        retype(editor->mPhoneField(), "12a+3456789012345678901234");
        QCOMPARE(editor->mPhoneField()->text(), QString("12345678901234567890"));
        retype(editor->mShortMobileFiled(), "66-02");
        QCOMPARE(editor->mShortMobileFiled()->text(), QString("6602"));
        // Sixty characters overrun the name limit, and the field keeps exactly kNameMaxLen of
        // them.
        retype(editor->mNameField(), QString(60, 'n'));
        QCOMPARE(editor->mNameField()->text().size(), QZ_AddContactViewController::kNameMaxLen);
    }

    void openedByNameItShowsNoNumberRows()
    {
        QVariantMap answered;
        // QVariant stores the exact type, so the lambda is made a std::function before it goes
        // into the arguments. This function takes the result here in place of the delegate.
        const std::function<void(const QVariantMap &)> answer = [&answered](const QVariantMap &info) { answered = info; };
        auto *editor = f.open<QZ_AddContactViewController>(
            "QZ_AddContactViewController",
            {{"picId", 2}, {"name", ""}, {"no", 0}, {"mobile", ""}, {"answer", QVariant::fromValue(answer)}});
        QVERIFY(editor);
        QVERIFY(!editor->mPhoneField()->isVisible());
        QVERIFY(!editor->mShortMobileFiled()->isVisible());
        // The empty name is filled from picId 2, the third head.
        QCOMPARE(editor->mNameField()->text(), QString("爷爷"));
        FamilyNumbersFixture::tapSave(editor);
        // The empty number that saveRefusals() sees refused passes here, where the number rows are
        // hidden.
        QVERIFY(f.app.alertTexts().isEmpty());
        QCOMPARE(answered.value("mobile").toString(), QString());
        QCOMPARE(answered.value("name").toString(), QString("爷爷"));
        QCOMPARE(answered.value("picId").toInt(), 2);
        QCOMPARE(answered.value("no").toInt(), 0);
        QCOMPARE(answered.value("source").toInt(), 1);
    }

    void aPhotoIsUploadedInTheServicesForm()
    {
        QZ_AddContactViewController *editor = edit(newContact());
        choosePhoto(editor);
        // The request runs in the event loop, so both its arrival and the end of the upload are
        // polled.
        QTRY_COMPARE(f.services.imageUploads().uploads().size(), 1);
        QTRY_VERIFY(!editor->isUploading());
        const DevServerImageUploads::Upload upload = f.services.imageUploads().uploads().first();
        QCOMPARE(upload.fields, (QList<QPair<QString, QString>>{{"needThumbnail", "0"}, {"width", "0"}}));
        QCOMPARE(upload.fileField, QString("file"));
        QCOMPARE(upload.fileName, QString("temp.jpg"));
        QCOMPARE(upload.fileType, QString("JPG"));
        QImage sent;
        // The uploaded bytes are read as PNG, whatever the file name and type say. PNG is
        // lossless, which lets the colour below be compared exactly.
        QVERIFY(sent.loadFromData(upload.file, "PNG"));
        // The 640 by 480 picture arrives as a square of kHeadSide in device pixels: at a pixel
        // ratio of 2, twice kHeadSide on each side.
        const int side = qRound(QZ_AddContactViewController::kHeadSide * editor->devicePixelRatioF());
        QCOMPARE(sent.size(), QSize(side, side));
        QCOMPARE(sent.pixelColor(side / 2, side / 2), QColor(Qt::darkCyan));
    }

    void uploadAnswers_data()
    {
        QTest::addColumn<QByteArray>("scripted"); // empty: the service keeps the picture
        QTest::addColumn<QString>("avatar");      // handed back; empty: "请选择头像"
        QTest::addColumn<QString>("alert");
        QTest::addColumn<QString>("toast");
        // The name is that of the first picture stored after setUp() cleared the service's
        // records.
        QTest::newRow("success") << QByteArray() << "upload-1.png" << "" << "";
        // A readable reply with another code raises an alert, with a general text if it has no
        // desc; a reply that cannot be used shows a toast instead.
        QTest::newRow("another code shows its desc")
            << QByteArray(R"({"code":"fail","desc":"图片太大"})") << "" << "温馨提示|图片太大" << "";
        QTest::newRow("another code without desc")
            << QByteArray(R"({"code":"fail"})") << "" << "温馨提示|网络请求失败" << "";
        QTest::newRow("not JSON") << QByteArray("<html>busy</html>") << "" << "" << "网络请求失败";
        // A success that names no stored picture stored nothing: the upload failed.
        QTest::newRow("success naming nothing")
            << QByteArray(R"({"code":"success","data":[]})") << "" << "" << "网络请求失败";
    }
    void uploadAnswers()
    {
        QFETCH(QByteArray, scripted);
        QFETCH(QString, avatar);
        QFETCH(QString, alert);
        QFETCH(QString, toast);
        // Scripted before the photo is chosen, so the reply is ready when the upload is posted.
        if (!scripted.isEmpty())
            f.services.imageUploads().scriptReply(scripted);
        QZ_AddContactViewController *editor = edit(newContact());
        // A valid number is needed so that the save at the end depends on the photo alone.
        retype(editor->mPhoneField(), "13700000009");
        choosePhoto(editor);
        QTRY_VERIFY(!editor->isUploading());
        QCOMPARE(f.app.alertTexts(), alert.isEmpty() ? QStringList() : QStringList{alert});
        QCOMPARE(FamilyNumbersFixture::toastsIn(QZ_KeyWindow::window()), toast.isEmpty() ? QStringList() : QStringList{toast});
        QCOMPARE(editor->imageNameStr(), avatar);
        // Drops the upload's own alert, leaving just what the save raises.
        f.app.notifier.clear();
        FamilyNumbersFixture::tapSave(editor);
        // After a failed upload the photo head stays selected without a picture, so save refuses
        // as if no photo had been chosen.
        if (avatar.isEmpty()) {
            QCOMPARE(f.app.alertTexts(), QStringList{"温馨提示|请选择头像"});
            QVERIFY(delegate->results.isEmpty());
            return;
        }
        QCOMPARE(delegate->results.size(), 1);
        QCOMPARE(delegate->results.first().value("picId").toInt(), 11);
        QCOMPARE(delegate->results.first().value("avatar").toString(), avatar);
        // The name handed back must lead to a picture the service really holds.
        QVERIFY(!f.services.imageUploads().picture(avatar).isEmpty());
    }

    // An edition without an upload address: the photo fails as an upload does, nothing is posted.
    void withoutAnUploadAddressThePhotoFails()
    {
        QZ_SystemConfig *config = QZ_SystemConfig::shareSystemConfig();
        const int edition = config->getVersionType();
        // The configuration is shared by all tests, and a failing check returns early; the guard
        // restores the edition on that path too.
        const auto restore = qScopeGuard([config, edition] { config->setVersionType(edition); });
        config->setVersionType(QZ_SystemConfig::kEditionCustomer3);
        // The test rests on this edition having no upload address, so that is checked first.
        QVERIFY(config->getHttpUploadImagesUrl().isEmpty());
        QZ_AddContactViewController *editor = edit(newContact());
        retype(editor->mPhoneField(), "13700000009");
        choosePhoto(editor);
        QTRY_VERIFY(!editor->isUploading());
        QCOMPARE(FamilyNumbersFixture::toastsIn(QZ_KeyWindow::window()), QStringList{"网络请求失败"});
        QVERIFY(f.services.imageUploads().uploads().isEmpty());
        QVERIFY(editor->imageNameStr().isEmpty());
    }

    void saveWaitsForThePhotoOnItsWay()
    {
        QZ_AddContactViewController *editor = edit(photoContact());
        choosePhoto(editor);
        // No event has been processed since the album click, so the answer cannot have arrived and
        // the save falls within the upload.
        QVERIFY(editor->isUploading());
        FamilyNumbersFixture::tapSave(editor); // before the service answered
        // The contact came with an older avatar. Getting the new name, in a single result, shows
        // that save waited for the upload instead of handing back the old picture.
        QTRY_COMPARE(delegate->results.size(), 1);
        QCOMPARE(delegate->results.first().value("avatar").toString(), QString("upload-1.png"));
    }
};

QZ_TEST_REGISTER(TstAddContact)
#include "tst_addcontact.moc"
