/*
 * Forwards recording to a recorder that the sound library makes on the first record() and that is
 * then reused. Before that, the other calls answer as an idle recorder would, without loading
 * anything: not recording, at time 0, nothing to stop.
 */
#include "QZ_OnDemandAudioRecorder.h"

#include "QZ_SoundLibrary.h"

namespace {
using RecorderEntry = QZ_AudioRecorder *(*)();
} // namespace

QZ_OnDemandAudioRecorder::QZ_OnDemandAudioRecorder() = default;
QZ_OnDemandAudioRecorder::~QZ_OnDemandAudioRecorder() = default;

bool QZ_OnDemandAudioRecorder::record(const QString &wavPath)
{
    if (!mRecorder) {
        const auto entry = reinterpret_cast<RecorderEntry>(QZ_SoundLibrary::resolve("qz_createAudioRecorder"));
        if (!entry)
            return false;
        mRecorder.reset(entry());
    }
    return mRecorder->record(wavPath);
}

bool QZ_OnDemandAudioRecorder::isRecording() const
{
    return mRecorder && mRecorder->isRecording();
}

double QZ_OnDemandAudioRecorder::currentTime() const
{
    return mRecorder ? mRecorder->currentTime() : 0;
}

void QZ_OnDemandAudioRecorder::stop()
{
    if (mRecorder)
        mRecorder->stop();
}
