#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A PulseAudio server of the test's own, as a desktop's sound server: a null sink (a speaker) and,
// unless left out, a null source (a microphone), in a runtime folder of its own that no other
// client finds. While it runs, PULSE_SERVER points this process at its socket; stop() (or the
// fixture's end) ends the server and gives PULSE_SERVER back its earlier value.
class PrivatePulseAudio {
public:
    enum class Devices { SpeakerAndMicrophone, SpeakerOnly };

    PrivatePulseAudio() = default;
    ~PrivatePulseAudio();
    PrivatePulseAudio(const PrivatePulseAudio &) = delete;
    PrivatePulseAudio &operator=(const PrivatePulseAudio &) = delete;

    // False where the server cannot start here (not installed, refused to run): problem() says why.
    bool start(Devices devices = Devices::SpeakerAndMicrophone);
    void stop();
    bool isRunning() const { return mServer.state() == QProcess::Running; }
    QString problem() const { return mProblem; }

    // The server's objects of a kind as pactl lists them briefly ("sources", "sinks",
    // "source-outputs", "sink-inputs"), one line each; empty where pactl cannot ask.
    QStringList list(const QString &kind) const;

private:
    QString socketPath() const;

    QTemporaryDir mRuntime;
    QProcess mServer;
    QString mProblem;
    QByteArray mEarlierServer;
    bool mHadServer = false;
    bool mPointed = false;
};
