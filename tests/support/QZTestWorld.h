#pragma once

#include "QZ_FixtureAudioRecorder.h"
#include "QZ_LocalNotificationSchedule.h"
#include "QZ_MemorySecretStore.h"
#include "QZ_RecordingAudioPlayer.h"
#include "QZ_RecordingImCloud.h"
#include "QZ_RecordingNotifier.h"
#include "QZ_ScriptedMotionSource.h"
#include "QZ_VirtualAudioFilePlayers.h"

#include <QList>
#include <QTemporaryDir>
#include <QUrl>
#include <memory>

// The world a test runs in. The test main makes one per process: preferences in a temporary file,
// documents in a temporary folder, secrets in memory (never the real keyring), the recording
// notifier, audio player and fixture recorder, a scripted IM cloud, an in-memory notification schedule, addresses
// recorded instead of opened, the network reachable, the storage with room, the application in front, the clock real and
// unmoved, and timers and animations on virtual time (QZ_Timing's manual mode: nothing fires until the test calls
// QZ_Timing::advance).
class QZTestWorld {
public:
    QZTestWorld();
    ~QZTestWorld();

    // Drops every shared instance of the application and puts the world above back as new. The
    // test main calls it before each test class; a test class calls it in its init().
    static void reset();

    static QZ_RecordingNotifier &notifier();
    static QZ_MemorySecretStore &secrets();
    static QZ_LocalNotificationSchedule &schedule();
    static QZ_RecordingAudioPlayer &audio();
    static QZ_FixtureAudioRecorder &recorder();
    // File players on virtual time and the phone's scripted motion.
    static QZ_VirtualAudioFilePlayers &filePlayers();
    static QZ_ScriptedMotionSources &motion();
    // Made anew by each reset().
    static QZ_RecordingImCloud &imCloud();
    static const QList<QUrl> &openedUrls();
    // The process's sandbox folder.
    static QString path();

private:
    QTemporaryDir mDir;
    QZ_RecordingNotifier mNotifier;
    QZ_MemorySecretStore mSecrets;
    QZ_LocalNotificationSchedule mSchedule;
    QZ_RecordingAudioPlayer mAudio;
    QZ_FixtureAudioRecorder mRecorder;
    QZ_VirtualAudioFilePlayers mFilePlayers;
    QZ_ScriptedMotionSources mMotion;
    std::unique_ptr<QZ_RecordingImCloud> mImCloud;
    QList<QUrl> mOpened;
};
