#pragma once

#include "QZ_PhotoSource.h"

#include <QHash>
#include <QList>

// The photo layer of tests and the demo: each origin answers what was set for it (a fixture
// image, a refusal, or a cancel), at once; it records the origins asked. Its live camera is the
// one set (a fixture camera), or none.
class QZ_FixturePhotoSource : public QZ_PhotoSource {
public:
    void setAnswer(Origin origin, const Answer &answer) { mAnswers.insert(origin, answer); }
    void setAvailable(Origin origin, bool available) { mUnavailable.insert(origin, !available); }
    QList<Origin> requests() const { return mRequests; }
    void setLiveCamera(QZ_CameraCapture *camera) { mCamera = camera; }

    bool isAvailable(Origin origin) const override { return !mUnavailable.value(origin); }
    void pickImage(Origin origin, QObject *, Completion completion) override
    {
        mRequests << origin;
        if (completion)
            completion(mAnswers.value(origin));
    }
    QZ_CameraCapture *liveCamera() override { return mCamera; }

private:
    QHash<Origin, Answer> mAnswers;
    QHash<Origin, bool> mUnavailable;
    QList<Origin> mRequests;
    QZ_CameraCapture *mCamera = nullptr;
};
