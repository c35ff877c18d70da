/*
 * Plays both sides of a call service: the app's requests are logged and answered from scripted
 * values, while the test's own methods raise events on the registered delegates. Logins, answers
 * and hang-ups by the app report back through zero-delay shots tied to mClock, whereas events
 * raised by a test reach the delegates before the method returns. A call's id stays in mStatus and
 * mCalls from placing or ringing until either side ends it.
 */
#include "QZ_RecordingImCloud.h"

#include "QZ_Timing.h"

#include <QCoreApplication>

void QZ_RecordingImCloud::login(const QString &userName, const QString &, Completion done)
{
    calls << QStringLiteral("login ") + userName;
    const QZ_ImError error = loginError;
    QZ_Timing::singleShot(0, &mClock, [this, userName, error, done = std::move(done)] {
        // The user is set before the handler runs, so the handler already sees the new login; a
        // failed login leaves the earlier user in place.
        if (!error.isError())
            mUser = userName;
        done(error);
    });
}

QZ_ImCall QZ_RecordingImCloud::placeCall(const QString &userName, bool video, bool receiveOnly)
{
    calls << QStringLiteral("place %1 %2%3")
                 .arg(userName, video ? QStringLiteral("video") : QStringLiteral("voice"),
                      receiveOnly ? QStringLiteral(" receive-only") : QString());
    // An empty call signals the failure. The attempt is still logged, but it uses up no id and
    // mLastPlaced keeps the earlier call.
    if (placeFails)
        return {};
    mLastPlaced = {QStringLiteral("out%1").arg(++mNextCall), userName, video ? 1 : 0};
    mStatus.insert(mLastPlaced.callId, 1);
    mCalls.insert(mLastPlaced.callId, mLastPlaced);
    return mLastPlaced;
}

void QZ_RecordingImCloud::endCall(const QString &callId, int reason)
{
    calls << QStringLiteral("end %1 %2").arg(callId).arg(reason);
    mStatus.remove(callId);
    // An id that is unknown or already ended is logged but raises no event, so hanging up twice
    // reports one end.
    if (!mCalls.contains(callId))
        return;
    const QZ_ImCall call = mCalls.take(callId);
    QZ_Timing::singleShot(0, &mClock, [this, call, reason] {
        each([&](QZ_ImCloudDelegate *delegate) { delegate->imCallEnded(call, reason, {}); });
    });
}

void QZ_RecordingImCloud::answerCall(const QString &callId, Completion done)
{
    calls << QStringLiteral("answer ") + callId;
    const QZ_ImError error = answerError;
    QZ_Timing::singleShot(0, &mClock, [error, done = std::move(done)] { done(error); });
}

QZ_ImCall QZ_RecordingImCloud::ring(const QString &from, int type)
{
    // Placed and incoming calls share one counter: a ring after a first placed call out1 gets in2.
    const QZ_ImCall call{QStringLiteral("in%1").arg(++mNextCall), from, type};
    mStatus.insert(call.callId, 1);
    mCalls.insert(call.callId, call);
    each([&](QZ_ImCloudDelegate *delegate) { delegate->imIncomingCall(call); });
    return call;
}

void QZ_RecordingImCloud::connectCall(const QZ_ImCall &call)
{
    each([&](QZ_ImCloudDelegate *delegate) { delegate->imCallConnected(call); });
}

void QZ_RecordingImCloud::acceptCall(const QZ_ImCall &call)
{
    // Only a live call moves to 2; accepting one that has ended doesn't bring its status back,
    // though the delegates are still told.
    if (mStatus.contains(call.callId))
        mStatus.insert(call.callId, 2);
    each([&](QZ_ImCloudDelegate *delegate) { delegate->imCallAccepted(call); });
}

void QZ_RecordingImCloud::endedCall(const QZ_ImCall &call, int reason, const QZ_ImError &error)
{
    // The call is forgotten before the delegates hear of it, so one that hangs up in response
    // finds nothing in mCalls and causes no second end event.
    mStatus.remove(call.callId);
    mCalls.remove(call.callId);
    each([&](QZ_ImCloudDelegate *delegate) { delegate->imCallEnded(call, reason, error); });
}

void QZ_RecordingImCloud::networkChanged(const QZ_ImCall &call, int state)
{
    each([&](QZ_ImCloudDelegate *delegate) { delegate->imCallNetworkChanged(call, state); });
}

void QZ_RecordingImCloud::remoteFrame(const QZ_ImCall &call, const QImage &frame)
{
    each([&](QZ_ImCloudDelegate *delegate) { delegate->imRemoteFrame(call.callId, frame); });
}

void QZ_RecordingImCloud::sound(const QZ_ImCall &call, const QZ_ImCallSound &sound)
{
    each([&](QZ_ImCloudDelegate *delegate) { delegate->imCallSound(call, sound); });
}

void QZ_RecordingImCloud::mediaFailed(const QZ_ImCall &call)
{
    each([&](QZ_ImCloudDelegate *delegate) { delegate->imCallMediaFailed(call); });
}

void QZ_RecordingImCloud::soundLevels(const QZ_ImCall &call, float sent, float received)
{
    each([&](QZ_ImCloudDelegate *delegate) { delegate->imCallSoundLevels(call.callId, sent, received); });
}

void QZ_RecordingImCloud::loggedInElsewhere()
{
    each([](QZ_ImCloudDelegate *delegate) { delegate->imLoggedInElsewhere(); });
}

void QZ_RecordingImCloud::removedFromServer()
{
    each([](QZ_ImCloudDelegate *delegate) { delegate->imRemovedFromServer(); });
}
