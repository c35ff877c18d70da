/*
 * Runs pulseaudio as a child process and points PULSE_SERVER at it. start() ends an earlier run,
 * launches the server, waits for its socket and only then changes the variable; stop() restores
 * the variable first and then ends the process. The socket path ties the steps together: the
 * server creates it, start() waits for it and list() hands it to pactl.
 */
#include "PrivatePulseAudio.h"

#include "QZTest.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace {
const char kPulseServerVariable[] = "PULSE_SERVER";
}

PrivatePulseAudio::~PrivatePulseAudio()
{
    // Runs before the members are destroyed, so the server ends while its runtime folder still
    // exists.
    stop();
}

QString PrivatePulseAudio::socketPath() const
{
    return mRuntime.filePath(QStringLiteral("pulse/native"));
}

bool PrivatePulseAudio::start(Devices devices)
{
    stop();
    const QString program = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
    if (program.isEmpty()) {
        mProblem = QStringLiteral("pulseaudio is not installed (scripts/install-deps installs it)");
        return false;
    }
    if (!mRuntime.isValid()) {
        mProblem = QStringLiteral("no private runtime folder: ") + mRuntime.errorString();
        return false;
    }
    // Its runtime folder and home are the fixture's: the user's own server, cookie and settings are
    // never touched, and no client that is not told where it is finds it.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), mRuntime.path());
    environment.insert(QStringLiteral("HOME"), mRuntime.path());
    environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
    environment.remove(QString::fromLatin1(kPulseServerVariable));
    mServer.setProcessEnvironment(environment);
    mServer.setProcessChannelMode(QProcess::MergedChannels);
    // "-n" skips the default script, so only the modules named here load. Without daemonizing, the
    // server stays the child that mServer watches and can end, and the idle time of -1 keeps it
    // running while no client is connected.
    QStringList arguments{QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                          QStringLiteral("--use-pid-file=no"), QStringLiteral("--load=module-null-sink")};
    if (devices == Devices::SpeakerAndMicrophone)
        arguments << QStringLiteral("--load=module-null-source");
    // Loaded last: once its socket is there, the sink and the source are too.
    arguments << QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1 socket=") + socketPath();
    mServer.start(program, arguments);
    if (!mServer.waitForStarted(QZTest::kEventMsecs)) {
        mProblem = QStringLiteral("pulseaudio does not start: ") + mServer.errorString();
        return false;
    }
    // The wait also ends when the process exits, so a refusal is reported at once and not after
    // the whole watchdog time. That is why the state is checked again below.
    const bool ready = QTest::qWaitFor(
        [this] { return QFileInfo::exists(socketPath()) || mServer.state() != QProcess::Running; }, QZTest::kEventMsecs);
    if (!ready || mServer.state() != QProcess::Running) {
        mProblem = QStringLiteral("pulseaudio refused to run here: ") + QString::fromLocal8Bit(mServer.readAll()).trimmed();
        stop();
        return false;
    }
    // qgetenv() gives an empty array both for an unset and for an empty variable; the flag keeps
    // the two apart for stop().
    mHadServer = qEnvironmentVariableIsSet(kPulseServerVariable);
    mEarlierServer = qgetenv(kPulseServerVariable);
    qputenv(kPulseServerVariable, QByteArrayLiteral("unix:") + socketPath().toLocal8Bit());
    mPointed = true;
    return true;
}

void PrivatePulseAudio::stop()
{
    // Comes before the check of the process state, so the variable is restored even when the
    // server has already ended by itself. After a failed start mPointed is false and the variable
    // is left alone.
    if (mPointed) {
        if (mHadServer)
            qputenv(kPulseServerVariable, mEarlierServer);
        else
            qunsetenv(kPulseServerVariable);
        mPointed = false;
    }
    if (mServer.state() == QProcess::NotRunning)
        return;
    // Asks first and kills only when the wait runs out; each wait is bounded by 120 s, so stop()
    // takes 240 s at the very worst.
    mServer.terminate();
    if (!mServer.waitForFinished(QZTest::kEventMsecs)) {
        mServer.kill();
        mServer.waitForFinished(QZTest::kEventMsecs);
    }
}

QStringList PrivatePulseAudio::list(const QString &kind) const
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("pactl"));
    if (program.isEmpty() || !isRunning())
        return {};
    QProcess pactl;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kPulseServerVariable), QStringLiteral("unix:") + socketPath());
    pactl.setProcessEnvironment(environment);
    pactl.start(program, {QStringLiteral("list"), QStringLiteral("short"), kind});
    if (!pactl.waitForFinished(QZTest::kEventMsecs) || pactl.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(pactl.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
