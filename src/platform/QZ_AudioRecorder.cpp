#include "QZ_AudioRecorder.h"

#include "QZ_AudioLog.h"

#include <QDebug>

namespace {
class NoMicrophone : public QZ_AudioRecorder {
public:
    bool record(const QString &) override
    {
        qCDebug(lcAudio) << "recording (no recorder installed)";
        return false;
    }
    bool isRecording() const override { return false; }
    double currentTime() const override { return 0; }
    void stop() override {}
};

QZ_AudioRecorder *gInstalledRecorder = nullptr;
} // namespace

QZ_AudioRecorder &QZ_AudioRecorder::instance()
{
    static NoMicrophone none;
    return gInstalledRecorder ? *gInstalledRecorder : none;
}

void QZ_AudioRecorder::setInstance(QZ_AudioRecorder *recorder)
{
    // The recorder is not owned: it must outlive its use here or be taken out with nullptr first.
    gInstalledRecorder = recorder;
}
