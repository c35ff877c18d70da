#pragma once

#include "QZ_MemorySecretStore.h"

#include <QTemporaryDir>

// Every test process runs in its own sandbox: preferences in a temporary file, documents in a
// temporary folder, secrets in memory (never the real keyring), the recording notifier installed,
// the clock real and timers scaled down.
class QZTestEnvironment {
public:
    static constexpr double kTimeScale = 0.001; // 60 s of the application's time pass in 60 ms

    QZTestEnvironment();
    ~QZTestEnvironment();
    // Clears what one test class could leave to the next.
    void resetBetweenTests();
    QString path() const { return mDir.path(); }

private:
    QTemporaryDir mDir;
    QZ_MemorySecretStore mSecrets;
};
