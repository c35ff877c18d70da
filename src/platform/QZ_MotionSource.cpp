/*
 * Supplies a motion source from the installed QZ_MotionSources slot, or else one that reports no
 * sensor, so create() does not return null and callers need no check of their own.
 */
#include "QZ_MotionSource.h"

namespace {
class NoMotionSource : public QZ_MotionSource {
public:
    bool isDeviceMotionAvailable() const override { return false; }
    void startDeviceMotionUpdates(int, Update, Failure) override {}
    void stopDeviceMotionUpdates() override {}
    bool isDeviceMotionActive() const override { return false; }
};
} // namespace

std::unique_ptr<QZ_MotionSource> QZ_MotionSource::create()
{
    std::unique_ptr<QZ_MotionSource> source;
    if (QZ_MotionSources *sources = QZ_MotionSources::installed())
        source = sources->createSource();
    // Covers both cases: no factory installed, and a factory whose createSource() returned
    // nullptr.
    if (!source)
        source = std::make_unique<NoMotionSource>();
    return source;
}
