/*
 * Stands in for the IM cloud until a login needs the real one. Options, delegates and the camera
 * given earlier are kept here, and load() replays them into the library's cloud once that exists;
 * while it does, calls are forwarded to it. Login is the only call that loads the library. Without
 * a cloud the others just keep their argument, do nothing or answer with an empty default, except
 * answerCall, which reports an error to its completion.
 */
#include "QZ_OnDemandImCloud.h"

#include "QZ_ModuleLibrary.h"
#include "QZ_Timing.h"

#include <QDebug>
#include <QCoreApplication>

namespace {
// The one entry point the IM library exports.
using ImCloudEntry = QZ_ImCloud *(*)();
const QString kLibrary = QStringLiteral("qz_imcloud");

QZ_ImCloud *gInstalledCloud = nullptr;
} // namespace

QZ_ImCloud &QZ_ImCloud::instance()
{
    // Never destroyed: the IM library's cloud goes when the application quits (below), and the
    // link may still leave it after that.
    static auto *onDemand = new QZ_OnDemandImCloud;
    // Chosen anew on each call, so a reference taken earlier does not follow a later setInstance.
    return gInstalledCloud ? *gInstalledCloud : *onDemand;
}

// The pointer is borrowed, not owned; nullptr brings the on-demand cloud back.
void QZ_ImCloud::setInstance(QZ_ImCloud *cloud)
{
    gInstalledCloud = cloud;
}

QZ_OnDemandImCloud::QZ_OnDemandImCloud() = default;
QZ_OnDemandImCloud::~QZ_OnDemandImCloud() = default;

bool QZ_OnDemandImCloud::isLibraryLoaded()
{
    return QZ_ModuleLibrary::isLoaded(kLibrary);
}

// Creates the library's cloud once and returns the same one afterwards. A failed resolve leaves
// mCloud null, so the next login tries again.
QZ_ImCloud *QZ_OnDemandImCloud::load()
{
    if (mCloud)
        return mCloud.get();
    const auto entry = reinterpret_cast<ImCloudEntry>(
        QZ_ModuleLibrary::resolve(kLibrary, QStringLiteral(QZ_IMCLOUD_BUILD_PATH), "qz_createImCloud"));
    if (!entry)
        return nullptr;
    // The entry point hands over a raw pointer, which mCloud owns from here on.
    mCloud.reset(entry());
    // Its sockets and media stop while Qt's network and the library itself are still there.
    if (QCoreApplication *application = QCoreApplication::instance())
        QObject::connect(application, &QCoreApplication::aboutToQuit, &mQuitContext, [this] { mCloud.reset(); });
    // Delegates go in before start, so they are already registered for whatever starting sets off.
    for (QZ_ImCloudDelegate *delegate : std::as_const(mDelegates))
        mCloud->addDelegate(delegate);
    // Skipped when start has not been called yet; that later call then reaches the cloud directly.
    if (mStarted)
        mCloud->start(mOptions);
    mCloud->setCamera(mCamera);
    return mCloud.get();
}

void QZ_OnDemandImCloud::start(const QZ_ImCloudOptions &options)
{
    // Kept for load(): of several starts before the first login, only the last one's options are
    // used.
    mOptions = options;
    mStarted = true;
    if (mCloud)
        mCloud->start(options);
}

void QZ_OnDemandImCloud::addDelegate(QZ_ImCloudDelegate *delegate)
{
    if (!mDelegates.contains(delegate))
        mDelegates.append(delegate);
    if (mCloud)
        mCloud->addDelegate(delegate);
}

void QZ_OnDemandImCloud::removeDelegate(QZ_ImCloudDelegate *delegate)
{
    // Dropped from the list too, or load() would hand the library a pointer to a delegate that may
    // be gone.
    mDelegates.removeAll(delegate);
    if (mCloud)
        mCloud->removeDelegate(delegate);
}

bool QZ_OnDemandImCloud::isLoggedIn() const
{
    return mCloud && mCloud->isLoggedIn();
}

QString QZ_OnDemandImCloud::currentUserName() const
{
    return mCloud ? mCloud->currentUserName() : QString();
}

void QZ_OnDemandImCloud::login(const QString &userName, const QString &password, Completion done)
{
    if (QZ_ImCloud *cloud = load()) {
        cloud->login(userName, password, std::move(done));
        return;
    }
    // Answered on a later turn, as a login always is.
    QZ_Timing::singleShot(0, QCoreApplication::instance(), [done = std::move(done)] { done({1, QStringLiteral("no IM library")}); });
}

void QZ_OnDemandImCloud::setAutoLogin(bool autoLogin)
{
    if (mCloud)
        mCloud->setAutoLogin(autoLogin);
}

void QZ_OnDemandImCloud::migrateData()
{
    if (mCloud)
        mCloud->migrateData();
}

void QZ_OnDemandImCloud::fetchPushOptions()
{
    if (mCloud)
        mCloud->fetchPushOptions();
}

void QZ_OnDemandImCloud::logout()
{
    if (mCloud)
        mCloud->logout();
}

void QZ_OnDemandImCloud::applicationDidEnterBackground()
{
    if (mCloud)
        mCloud->applicationDidEnterBackground();
}

void QZ_OnDemandImCloud::applicationWillEnterForeground()
{
    if (mCloud)
        mCloud->applicationWillEnterForeground();
}

QZ_ImCall QZ_OnDemandImCloud::placeCall(const QString &userName, bool video, bool receiveOnly)
{
    return mCloud ? mCloud->placeCall(userName, video, receiveOnly) : QZ_ImCall{};
}

int QZ_OnDemandImCloud::callStatus(const QString &callId) const
{
    return mCloud ? mCloud->callStatus(callId) : 0;
}

void QZ_OnDemandImCloud::endCall(const QString &callId, int reason)
{
    if (mCloud)
        mCloud->endCall(callId, reason);
}

void QZ_OnDemandImCloud::answerCall(const QString &callId, Completion done)
{
    // An answer does not load the library: without a cloud the completion gets code 1 on a later
    // turn of the event loop.
    if (mCloud) {
        mCloud->answerCall(callId, std::move(done));
        return;
    }
    QZ_Timing::singleShot(0, QCoreApplication::instance(), [done = std::move(done)] { done({1, QStringLiteral("no IM library")}); });
}

void QZ_OnDemandImCloud::pauseVoiceAndVideo(const QString &callId)
{
    if (mCloud)
        mCloud->pauseVoiceAndVideo(callId);
}

void QZ_OnDemandImCloud::resumeVoiceAndVideo(const QString &callId)
{
    if (mCloud)
        mCloud->resumeVoiceAndVideo(callId);
}

void QZ_OnDemandImCloud::setMuted(const QString &callId, bool muted)
{
    if (mCloud)
        mCloud->setMuted(callId, muted);
}

void QZ_OnDemandImCloud::switchCamera(const QString &callId, bool back)
{
    if (mCloud)
        mCloud->switchCamera(callId, back);
}

void QZ_OnDemandImCloud::setCamera(QZ_CameraCapture *camera)
{
    // Remembered for load(), which passes it on even when it is still null.
    mCamera = camera;
    if (mCloud)
        mCloud->setCamera(camera);
}
