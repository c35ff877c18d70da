#include "QZTest.h"
#include "QZ_Preferences.h"

#include <QTemporaryDir>

class TstPreferences : public QObject {
    Q_OBJECT
private slots:
    void valuesSurviveReopeningTheFile()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("p.ini");
        QZ_Preferences::useFile(file);
        auto &prefs = QZ_Preferences::standard();
        prefs.setValue("qz_autoLogin", true);
        prefs.setValue("qz_savedsocket", 2);
        prefs.setValue("arrivalMarkState/1234", QVariantMap{{"a", 1}});
        QZ_Preferences::useFile(file);
        QVERIFY(QZ_Preferences::standard().boolValue("qz_autoLogin"));
        QCOMPARE(QZ_Preferences::standard().intValue("qz_savedsocket"), 2);
        QCOMPARE(QZ_Preferences::standard().mapValue("arrivalMarkState/1234").value("a").toInt(), 1);
        QVERIFY(!QZ_Preferences::standard().contains("qz_loginName"));
    }
};

QZ_TEST_REGISTER(TstPreferences)
#include "tst_preferences.moc"
