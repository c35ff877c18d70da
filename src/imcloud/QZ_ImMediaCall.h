#pragma once

#include "QZ_ImSignal.h"

#include <QImage>
#include <functional>
#include <memory>

// The media of one accepted call: VP8 pictures and Opus sound over WebRTC, negotiated through the
// signalling (offer, answer, ICE candidates). The caller offers; a receive-only call offers to
// receive only, so the phone sends neither picture nor sound.
class QZ_ImMediaCall {
public:
    struct Hooks {
        std::function<void(const QZ_ImSignal &signal)> sendSignal;
        std::function<void(const QImage &frame)> remoteFrame;
        std::function<void(const QImage &frame)> localFrame;
    };

    virtual ~QZ_ImMediaCall() = default;
    // An offer, answer or candidate of the other end.
    virtual void signalReceived(const QZ_ImSignal &signal) = 0;
    virtual void setSending(bool sending) = 0;
    virtual void setMuted(bool muted) = 0;
    virtual void switchCamera(bool back) = 0;

    // nullptr when this machine has no media stack: the call then goes on without pictures.
    static std::unique_ptr<QZ_ImMediaCall> create(const QString &callId, bool caller, bool video, bool receiveOnly,
                                                  Hooks hooks);
};
