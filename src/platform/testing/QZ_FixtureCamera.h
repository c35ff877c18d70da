#pragma once

#include "QZ_CameraCapture.h"

#include <QPointer>

// The camera of tests and the demo: a still answers the image set for it, and a running preview
// gets the frames the test feeds it, one by one.
class QZ_FixtureCamera : public QZ_CameraCapture {
public:
    void setPresent(bool present) { mPresent = present; }
    void setStill(const QImage &image) { mStill = image; }
    bool isPreviewing() const { return mOnFrame && mContext; }
    int previewStarts() const { return mPreviewStarts; }

    // Hands one frame to the running preview; false when none runs.
    bool feedFrame(const QImage &frame)
    {
        if (!isPreviewing())
            return false;
        mOnFrame(frame);
        return true;
    }

    bool hasCamera() const override { return mPresent; }
    void captureStill(QObject *, Completion completion) override
    {
        if (mPresent)
            completion(mStill, {});
        else
            completion({}, QStringLiteral("no camera"));
    }
    bool startPreview(QObject *context, FrameHandler onFrame) override
    {
        if (!mPresent)
            return false;
        ++mPreviewStarts;
        mContext = context;
        mOnFrame = std::move(onFrame);
        return true;
    }
    void stopPreview() override
    {
        mOnFrame = nullptr;
        mContext = nullptr;
    }

private:
    bool mPresent = true;
    QImage mStill;
    QPointer<QObject> mContext;
    FrameHandler mOnFrame;
    int mPreviewStarts = 0;
};
