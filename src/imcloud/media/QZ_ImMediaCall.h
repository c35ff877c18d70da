#pragma once

#include "QZ_ImSignal.h"

#include <QImage>
#include <QObject>
#include <functional>
#include <memory>

// Size: one class because the pipeline, the offer and answer and the ICE candidates all belong to the call's
// one webrtcbin; its lines build that pipeline's senders and receivers and answer webrtcbin's signals.
// The media of one accepted call: VP8 pictures and Opus sound over WebRTC (GStreamer's webrtcbin),
// negotiated through the signalling (offer, answer, ICE candidates). The end that placed the call
// offers. A receive-only end offers to receive only, so it sends neither picture nor sound; an end
// without pictures to send still receives. Everything the hooks get runs on the thread that made
// the call (the main thread).
class QZ_ImMediaCall {
public:
    enum class VideoSource { None, Frames, TestPattern };
    enum class AudioSource { None, Silence, Tone, Device };
    enum class AudioSink { Discard, Device };

    struct Options {
        bool offerer = false;
        bool receiveOnly = false;
        VideoSource video = VideoSource::None;
        AudioSource audio = AudioSource::Silence;
        AudioSink audioSink = AudioSink::Discard;
        // The size of the picture sent.
        int width = 320;
        int height = 240;
        // ICE on 127.0.0.1 alone (tests and the demo, whose services run on loopback).
        bool loopbackOnly = false;
    };

    // How often the sound's levels are told while the call runs: at most ten times a second.
    static constexpr int kSoundLevelMsecs = 100;

    struct Hooks {
        std::function<void(const QZ_ImSignal &signal)> sendSignal;
        std::function<void(const QImage &frame)> remoteFrame;
        // The loudest level (QZ_SoundLevel) of the sound sent, as it leaves (after the mute), and of
        // the sound received, as it is decoded, over the last period; both 0 stay untold after the first.
        std::function<void(float sent, float received)> soundLevels;
        // An element of the call's media failed (logged with its cause); told once. What still
        // flows goes on.
        std::function<void()> failed;
    };

    virtual ~QZ_ImMediaCall() = default;
    // An offer, answer or candidate of the other end.
    virtual void signalReceived(const QZ_ImSignal &signal) = 0;
    // A picture of the phone's camera to send (VideoSource::Frames).
    virtual void pushFrame(const QImage &frame) = 0;
    virtual void setSending(bool sending) = 0;
    virtual void setMuted(bool muted) = 0;
    // Outgoing RTP packets counted by the session so far, answered on the call's thread.
    virtual void outgoingPackets(std::function<void(quint64 packets)> answer) = 0;

    // nullptr when this machine has no media stack (GStreamer or its WebRTC elements missing).
    static std::unique_ptr<QZ_ImMediaCall> create(const QString &callId, const Options &options, Hooks hooks);

    // The machine's sound devices as the media stack sees them now: none without it. A sink's
    // monitor (a sound server lists one beside each speaker) hears the machine's own output and is
    // no microphone.
    struct SoundDevices {
        bool input = false;
        bool output = false;
    };
    static SoundDevices soundDevices();
};
