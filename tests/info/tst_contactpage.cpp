/*
 * Tests the contact page on a real stack: the geometry of the QR picture, the addresses its
 * buttons pass on and the differences of the oversea edition. init() resets the world before each
 * test and open() then builds the page. A test that needs other contact values calls useContact()
 * between the two, which writes a changed deployment file and loads it. Clicks are judged by the
 * addresses the test world collected.
 */
#include "InfoScreenFixture.h"
#include "QZTest.h"
#include "QZ_AnalyticsService.h"
#include "QZ_ContactUsViewController.h"
#include "QZ_DeploymentConfig.h"
#include "QZ_SystemConfig.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

// The contact page: the QR picture's room, what each button hands to the system and the oversea look.
class TstContactPage : public QObject {
    Q_OBJECT

    QZ_ContactUsViewController *mContact = nullptr;
    std::unique_ptr<InfoScreenFixture> mFixture;
    QTemporaryDir mDir;

    // Does not reset the world itself, unlike a self-contained helper would: that would come after
    // useContact() and could undo the values it loaded.
    void open(int edition = QZ_SystemConfig::kEditionMain)
    {
        QZ_SystemConfig::shareSystemConfig()->setVersionType(edition);
        mContact = new QZ_ContactUsViewController;
        mFixture = std::make_unique<InfoScreenFixture>(mContact);
    }

    // Finds a button by its object name, so renaming one on the page breaks these tests at run
    // time and not when they are built.
    QPushButton *button(const char *name) const { return mContact->findChild<QPushButton *>(name); }

    // The shipped deployment with the maker's contact values replaced.
    void useContact(const QJsonObject &contact)
    {
        QFile shipped(QZ_SOURCE_DIR "/resources/deployment.json");
        QVERIFY(shipped.open(QIODevice::ReadOnly));
        QJsonObject root = QJsonDocument::fromJson(shipped.readAll()).object();
        // Replaces the whole object: contact keys that the caller leaves out are absent
        // afterwards, not taken from the shipped file.
        root.insert("makerContact", contact);
        QFile file(mDir.filePath("deployment.json"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(root).toJson());
        // Closing flushes the text to disk before the file is read again by name.
        file.close();
        QVERIFY(QZ_DeploymentConfig::shared().loadFile(file.fileName()));
    }

private slots:
    void init() { QZTestWorld::reset(); }
    void cleanup() { mFixture.reset(); }

    void qrPictureFitsTheGap_data()
    {
        QTest::addColumn<int>("gap");
        QTest::addColumn<QRect>("frame");
        // box bottom at 200, a 375-point screen
        QTest::newRow("gap 400: 280 centred, 60 above and below") << 400 << QRect(47, 260, 280, 280);
        // Centring gives (300 - 280) / 2 = 10, the smallest margin. In the next row the margin
        // holds and the side shrinks to 200 - 2 * 10 = 180, with x = (375 - 180) / 2 = 97 after
        // rounding down.
        QTest::newRow("gap 300: 280, 10 below the box") << 300 << QRect(47, 210, 280, 280);
        QTest::newRow("gap 200: 180, 10 below the box") << 200 << QRect(97, 210, 180, 180);
    }

    void qrPictureFitsTheGap()
    {
        QFETCH(int, gap);
        QFETCH(QRect, frame);
        QCOMPARE(QZ_ContactUsViewController::qrFrame(200, 200 + gap, 375), frame);
    }

    void qrPictureIsLaidOutOnTheScreen()
    {
        open();
        const QRect qr = mContact->mQrImgview()->geometry();
        // QRect::bottom() is the last row inside the box, so one more gives the edge where the gap
        // begins.
        const int top = mContact->mBackView()->geometry().bottom() + 1;
        QCOMPARE(qr, QZ_ContactUsViewController::qrFrame(top, mContact->mPromptLabel1()->y(), mContact->width()));
        QVERIFY(!mContact->mQrImgview()->pixmap().isNull());
        QVERIFY(QZ_AnalyticsService::shared().pageViews().contains("begin CU"));
    }

    void buttonsHandTheirAddressToTheSystem()
    {
        open();
        QTest::mouseClick(button("mPhoneTitleBtn"), Qt::LeftButton);
        QTest::mouseClick(button("mWebBtn"), Qt::LeftButton);
        QTest::mouseClick(button("mSinaBtn"), Qt::LeftButton);
        QTest::mouseClick(button("mWechatBtn"), Qt::LeftButton);
        const QZ_DeploymentConfig &deployment = QZ_DeploymentConfig::shared();
        // Four clicks but three addresses: the WeChat button opens none. The phone and site values
        // get their scheme added, the microblog value is a full address already.
        QCOMPARE(QZTestWorld::openedUrls(),
                 (QList<QUrl>{QUrl("tel:" + deployment.makerContact("servicePhone")),
                              QUrl("http://" + deployment.makerContact("siteHost")),
                              QUrl(deployment.makerContact("microblogPage"))}));
    }

    void missingOrBadValuesOpenNothing()
    {
        // Two empty values and one with a scheme that must not reach the system.
        useContact({{"servicePhone", ""}, {"siteHost", ""}, {"microblogPage", "javascript:alert(1)"}});
        open();
        QTest::mouseClick(button("mPhoneTitleBtn"), Qt::LeftButton);
        QTest::mouseClick(button("mWebBtn"), Qt::LeftButton);
        QTest::mouseClick(button("mSinaBtn"), Qt::LeftButton);
        QVERIFY(QZTestWorld::openedUrls().isEmpty());
    }

    void overseaHasNoPhoneRowAndALatinMicroblogName()
    {
        open(QZ_SystemConfig::kEditionOversea);
        QVERIFY(button("mPhoneTitleBtn")->isHidden());
        // Three rows of 44 and one extra point, 133 in all, so the hidden phone row leaves no
        // hole.
        QCOMPARE(mContact->mBackView()->height(), 3 * 44 + 1);
        QCOMPARE(button("mSinaBtn")->text(), "@" + QZ_DeploymentConfig::shared().makerContact("microblogNameLatin"));
    }
};

QZ_TEST_REGISTER(TstContactPage)
#include "tst_contactpage.moc"
