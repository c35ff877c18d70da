#include "MappedLibraries.h"
#include "QZTest.h"
#include "QZ_ModuleLibrary.h"
#include "QZ_OnDemandSecretStore.h"

// Start-up never pays for QtKeychain: the keyring store comes without it, the first read brings it
// and still answers (nothing is stored under a key no one wrote).
class TstSecretStoreLoading : public QObject {
    Q_OBJECT
private slots:
    void libraryComesWithTheFirstRead()
    {
        QZ_OnDemandSecretStore store(QStringLiteral("QZWatchTest"));
        QVERIFY(!QZ_ModuleLibrary::isLoaded(QStringLiteral("qz_keychain")));
        QVERIFY(!isLibraryMapped("libqt6keychain"));

        bool answered = false;
        bool found = true;
        store.readSecret(QStringLiteral("never-written"), [&](bool wasFound, const QString &) {
            answered = true;
            found = wasFound;
        });
        QVERIFY(QZ_ModuleLibrary::isLoaded(QStringLiteral("qz_keychain")));
        QVERIFY(isLibraryMapped("libqt6keychain"));
        QTRY_VERIFY(answered);
        QVERIFY(!found);
    }
};

QZ_TEST_REGISTER(TstSecretStoreLoading)
#include "tst_secretstoreloading.moc"
