/*
 * Runs a call's picture and sound through a GStreamer pipeline built around webrtcbin. build sets
 * up the sending chains, or receivers for what is not sent, and starts the pipeline; the offerer
 * then makes an offer and the other end answers it. Descriptions and candidates travel through the
 * sendSignal hook and come back in through signalReceived. onPadAdded adds a decoding chain for
 * each stream that arrives. GStreamer calls in on its own threads, so what it reports is queued to
 * the thread the call was made on before a hook hears of it.
 */
#include "QZ_ImMediaCall.h"
#include "QZ_NewestFrameMailbox.h"
#include "QZ_SoundLevel.h"

#define GST_USE_UNSTABLE_API
#include <gst/app/gstappsink.h>
#include <gst/app/gstappsrc.h>
#include <gst/gst.h>
#include <gst/sdp/sdp.h>
#include <gst/webrtc/webrtc.h>

#include <QLoggingCategory>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <atomic>

Q_LOGGING_CATEGORY(lcMedia, "qz.imcloud.media")

namespace {
// The sending chains repeat these two numbers inside their caps strings, so a change here has to
// be made there too.
constexpr int kVideoPayload = 96;
constexpr int kAudioPayload = 97;

bool gstreamerReady()
{
    // Tested once per process and remembered, a failure included: a plugin installed later is
    // noticed only after a restart. Looking the elements up beforehand lets create refuse with the
    // missing one named in the log.
    static const bool ready = [] {
        GError *error = nullptr;
        if (!gst_init_check(nullptr, nullptr, &error)) {
            qCWarning(lcMedia) << "no media: GStreamer does not start:" << (error ? error->message : "");
            g_clear_error(&error);
            return false;
        }
        for (const char *factory : {"webrtcbin", "vp8enc", "vp8dec", "opusenc", "opusdec", "rtpvp8pay", "rtpopuspay",
                                    "appsrc", "appsink", "videotestsrc", "audiotestsrc"}) {
            GstElementFactory *found = gst_element_factory_find(factory);
            if (!found) {
                qCWarning(lcMedia) << "no media: the element" << factory << "is missing";
                return false;
            }
            gst_object_unref(found);
        }
        return true;
    }();
    return ready;
}

GstElement *make(const char *factory, const char *name = nullptr)
{
    // Null when the factory is unknown. The new element has a floating reference, which the bin it
    // is added to takes over.
    return gst_element_factory_make(factory, name);
}

// The sound as the levels are measured on it: 16-bit samples, interleaved.
GstElement *s16Filter()
{
    GstElement *filter = make("capsfilter");
    if (filter) {
        GstCaps *caps = gst_caps_from_string("audio/x-raw,format=S16LE,layout=interleaved");
        g_object_set(filter, "caps", caps, nullptr);
        gst_caps_unref(caps);
    }
    return filter;
}

// Every buffer that leaves the element's source pad is added to the level.
void measure(GstElement *element, QZ_SoundLevel *level)
{
    GstPad *pad = gst_element_get_static_pad(element, "src");
    if (!pad)
        return;
    // The probe keeps the bare level pointer, so the level has to outlive the pipeline's
    // streaming. Both levels are members of the call, whose destructor stops the pipeline first.
    gst_pad_add_probe(
        pad, GST_PAD_PROBE_TYPE_BUFFER,
        [](GstPad *, GstPadProbeInfo *info, gpointer data) -> GstPadProbeReturn {
            GstBuffer *buffer = GST_PAD_PROBE_INFO_BUFFER(info);
            GstMapInfo map;
            if (buffer && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
                // The size is in bytes and the level counts 16-bit samples over all channels: a
                // buffer of 1920 bytes gives 960 samples. This is right only behind an element
                // whose caps are S16LE, hence s16Filter in both sound chains.
                static_cast<QZ_SoundLevel *>(data)->add(reinterpret_cast<const qint16 *>(map.data),
                                                        qsizetype(map.size / sizeof(qint16)));
                gst_buffer_unmap(buffer, &map);
            }
            return GST_PAD_PROBE_OK;
        },
        level, nullptr);
    gst_object_unref(pad);
}

// A sound server's source (PulseAudio's pulsesrc) takes any reconfigure event as done, clearing the
// mark that makes it negotiate: one that comes before its first negotiation (the valve set, webrtcbin
// linking its pads as the session is described) leaves it without caps, and it stops at its first
// buffer ("ringbuffer in wrong state"). Until the source has caps there is nothing to reconfigure,
// so those events are dropped at its door.
void negotiateBeforeReconfiguring(GstElement *source)
{
    GstPad *pad = gst_element_get_static_pad(source, "src");
    if (!pad)
        return;
    gst_pad_add_probe(
        pad, GST_PAD_PROBE_TYPE_EVENT_UPSTREAM,
        [](GstPad *pad, GstPadProbeInfo *info, gpointer) -> GstPadProbeReturn {
            if (GST_EVENT_TYPE(GST_PAD_PROBE_INFO_EVENT(info)) != GST_EVENT_RECONFIGURE)
                return GST_PAD_PROBE_OK;
            // Once the source has caps, the probe lets this event through and removes itself, so
            // later reconfiguring works as usual.
            return gst_pad_has_current_caps(pad) ? GST_PAD_PROBE_REMOVE : GST_PAD_PROBE_DROP;
        },
        nullptr, nullptr);
    gst_object_unref(pad);
}

// The public methods belong to the thread that made the call; the static callbacks run on
// GStreamer's. Those callbacks use pointers and options that are settled before the pipeline
// plays, and the atomics, and they leave the hooks to post or to the frame mailbox.
class GstMediaCall : public QZ_ImMediaCall {
public:
    GstMediaCall(const QString &callId, const Options &options, Hooks hooks)
        : mCallId(callId), mOptions(options), mHooks(std::move(hooks)), mContext(new QObject),
          mRemoteFrames(mContext, [this](const QImage &frame) {
              if (mHooks.remoteFrame)
                  mHooks.remoteFrame(frame);
          })
    {
        // The timer is a child of mContext and goes with it, so no reading is taken once the call
        // is gone. The thread that makes the call has to run a Qt event loop, or neither the timer
        // nor anything posted runs.
        auto *levels = new QTimer(mContext);
        QObject::connect(levels, &QTimer::timeout, mContext, [this] { tellSoundLevels(); });
        levels->start(kSoundLevelMsecs);
    }

    ~GstMediaCall() override
    {
        if (mPipeline) {
            // The order matters: stopping the pipeline ends its streaming threads, then the
            // handlers that point to this object are taken off, and only then is the pipeline let
            // go.
            gst_element_set_state(mPipeline, GST_STATE_NULL);
            if (mWebrtc)
                g_signal_handlers_disconnect_by_data(mWebrtc, this);
            GstBus *bus = gst_pipeline_get_bus(GST_PIPELINE(mPipeline));
            gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
            gst_object_unref(bus);
            gst_object_unref(mPipeline);
        }
        // Deleted after the pipeline, since callbacks post to it until that stops. Actions still
        // queued for it are discarded by Qt, so none of them runs on a destroyed call.
        delete mContext;
    }

    // On false the pipeline may be half built; create then destroys the object, and the destructor
    // copes with what is there.
    bool build()
    {
        mPipeline = gst_pipeline_new(nullptr);
        mWebrtc = make("webrtcbin", "webrtc");
        if (!mPipeline || !mWebrtc)
            return false;
        // Picture and sound share one transport, so a single ICE connection serves both.
        g_object_set(mWebrtc, "bundle-policy", GST_WEBRTC_BUNDLE_POLICY_MAX_BUNDLE, nullptr);
        gst_bin_add(GST_BIN(mPipeline), mWebrtc);
        // The bus is read as its messages are posted, on whichever thread posts them: the call's
        // thread need not run a GLib loop, and nothing piles up unread.
        GstBus *bus = gst_pipeline_get_bus(GST_PIPELINE(mPipeline));
        gst_bus_set_sync_handler(bus, onBusMessage, this, nullptr);
        gst_object_unref(bus);
        if (mOptions.loopbackOnly) {
            // Once it has been given an address, the ICE agent gathers candidates on that one and
            // no longer looks for the machine's other interfaces.
            GstWebRTCICE *ice = nullptr;
            g_object_get(mWebrtc, "ice-agent", &ice, nullptr);
            if (ice) {
                gboolean added = FALSE;
                g_signal_emit_by_name(ice, "add-local-ip-address", "127.0.0.1", &added);
                gst_object_unref(ice);
            }
        }
        const bool sendVideo = !mOptions.receiveOnly && mOptions.video != VideoSource::None;
        const bool sendAudio = !mOptions.receiveOnly && mOptions.audio != AudioSource::None;
        if (sendVideo && !addVideoSender())
            return false;
        if (sendAudio && !addAudioSender())
            return false;
        // What this end does not send it still asks to receive.
        if (!sendVideo)
            addReceiver("video", "VP8", kVideoPayload, 90000);
        if (!sendAudio)
            addReceiver("audio", "OPUS", kAudioPayload, 48000);
        // Connected before the pipeline plays, so that no candidate, pad or request to negotiate
        // comes unheard.
        g_signal_connect(mWebrtc, "on-ice-candidate", G_CALLBACK(onIceCandidate), this);
        g_signal_connect(mWebrtc, "pad-added", G_CALLBACK(onPadAdded), this);
        // Only the offerer listens for this; the other end makes its description when the offer
        // arrives.
        if (mOptions.offerer)
            g_signal_connect(mWebrtc, "on-negotiation-needed", G_CALLBACK(onNegotiationNeeded), this);
        if (gst_element_set_state(mPipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
            qCWarning(lcMedia) << "the call's media do not start";
            return false;
        }
        return true;
    }

    void signalReceived(const QZ_ImSignal &signal) override
    {
        if (signal.type == QZ_ImSignal::Type::Ice) {
            // mline says which media section of the description the candidate belongs to, as
            // onIceCandidate sent it from the other end.
            g_signal_emit_by_name(mWebrtc, "add-ice-candidate", guint(signal.mline), signal.candidate.toUtf8().constData());
            return;
        }
        const bool offer = signal.type == QZ_ImSignal::Type::Offer;
        if (offer == mOptions.offerer)
            return; // an offer to the offerer, or an answer to the answerer: not this end's
        GstSDPMessage *sdp = nullptr;
        if (gst_sdp_message_new_from_text(signal.sdp.toUtf8().constData(), &sdp) != GST_SDP_OK || !sdp) {
            qCWarning(lcMedia) << "a session description that does not parse was dropped";
            return;
        }
        // The description takes over the parsed message, so freeing the description at the end
        // frees both.
        GstWebRTCSessionDescription *description =
            gst_webrtc_session_description_new(offer ? GST_WEBRTC_SDP_TYPE_OFFER : GST_WEBRTC_SDP_TYPE_ANSWER, sdp);
        // An offer has to be answered, but only once it is set: onRemoteOfferSet runs then and
        // releases the promise itself. After an answer nothing follows, so that promise has no
        // callback and is released here.
        GstPromise *promise = offer ? gst_promise_new_with_change_func(onRemoteOfferSet, this, nullptr) : gst_promise_new();
        g_signal_emit_by_name(mWebrtc, "set-remote-description", description, promise);
        if (!offer)
            gst_promise_unref(promise);
        gst_webrtc_session_description_free(description);
    }

    void pushFrame(const QImage &frame) override
    {
        // Without an appsrc, as with the test pattern or a call that sends no picture, frames are
        // ignored.
        if (!mAppSrc || frame.isNull())
            return;
        const int width = mOptions.width;
        const int height = mOptions.height;
        // The frame is enlarged or reduced until it covers the whole target and the overhang is
        // cut off evenly. For a 640x480 target, a 1280x720 frame becomes 853x480, and the cut
        // starts at x = (853 - 640) / 2 = 106, y = 0.
        const QImage filled = frame.scaled(width, height, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        // RGB32 lies in memory as B, G, R and an unused byte on a little-endian machine, which is
        // the BGRx the source's caps promise. Four bytes a pixel leave no padding at the row ends,
        // so the buffer can be filled in one piece.
        const QImage scaled = filled.copy((filled.width() - width) / 2, (filled.height() - height) / 2, width, height)
                                  .convertToFormat(QImage::Format_RGB32);
        GstBuffer *buffer = gst_buffer_new_allocate(nullptr, gsize(scaled.sizeInBytes()), nullptr);
        gst_buffer_fill(buffer, 0, scaled.constBits(), gsize(scaled.sizeInBytes()));
        // The push takes over the buffer; it must not be released here.
        gst_app_src_push_buffer(GST_APP_SRC(mAppSrc), buffer);
    }

    void setSending(bool sending) override
    {
        // The valves drop the data ahead of the encoders, so a pause costs no encoding and needs
        // no new negotiation. A medium this end does not send has no valve.
        for (GstElement *valve : {mVideoValve, mAudioValve}) {
            if (valve)
                g_object_set(valve, "drop", !sending, nullptr);
        }
    }

    void setMuted(bool muted) override
    {
        // Unlike a closed valve, a mute lets the sound run on as silence, so packets still leave.
        // The sent level is measured behind it and falls to 0.
        if (mAudioVolume)
            g_object_set(mAudioVolume, "mute", muted, nullptr);
    }

    // Answers later, not from within this call: webrtcbin gathers the figures on its own thread,
    // and onStats queues the sum to the call's thread.
    void outgoingPackets(std::function<void(quint64)> answer) override
    {
        auto *request = new StatsRequest{QPointer<QObject>(mContext), std::move(answer)};
        GstPromise *promise = gst_promise_new_with_change_func(onStats, request, [](gpointer data) {
            delete static_cast<StatsRequest *>(data);
        });
        g_signal_emit_by_name(mWebrtc, "get-stats", nullptr, promise);
    }

private:
    struct StatsRequest {
        QPointer<QObject> context;
        std::function<void(quint64)> answer;
    };

    void busMessage(GstMessage *message)
    {
        const QString from = QString::fromUtf8(GST_MESSAGE_SRC_NAME(message));
        switch (GST_MESSAGE_TYPE(message)) {
        case GST_MESSAGE_ERROR:
        case GST_MESSAGE_WARNING: {
            GError *error = nullptr;
            gchar *details = nullptr;
            // Only an error reaches the failed hook. A warning is logged and the call goes on.
            const bool failure = GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR;
            if (failure)
                gst_message_parse_error(message, &error, &details);
            else
                gst_message_parse_warning(message, &error, &details);
            const QString text = QString::fromUtf8(error ? error->message : "");
            const QString detail = QString::fromUtf8(details ? details : "");
            g_clear_error(&error);
            g_free(details);
            if (!failure) {
                qCInfo(lcMedia) << "call" << mCallId << "media warning from" << from << ":" << text << detail;
                return;
            }
            qCWarning(lcMedia) << "call" << mCallId << "media failed at" << from << ":" << text << detail;
            if (mHooks.failed)
                mHooks.failed();
            return;
        }
        case GST_MESSAGE_CLOCK_LOST:
            // The element whose clock the pipeline ran on left or paused: going through PAUSED
            // back to PLAYING has the pipeline pick a clock again.
            qCInfo(lcMedia) << "call" << mCallId << "lost its clock (" << from << "): choosing another";
            gst_element_set_state(mPipeline, GST_STATE_PAUSED);
            gst_element_set_state(mPipeline, GST_STATE_PLAYING);
            return;
        default:
            return;
        }
    }

    void tellSoundLevels()
    {
        const float sent = mSentLevel.take();
        const float received = mReceivedLevel.take();
        // The first silent reading is told and the ones after it are held back until there is
        // sound again: of sent levels 0.2, 0, 0, 0.1 with nothing received, the third is not told.
        // mToldSilence starts false, so a call that begins silent says so once.
        const bool silent = sent == 0.0f && received == 0.0f;
        if (silent && mToldSilence)
            return;
        mToldSilence = silent;
        if (mHooks.soundLevels)
            mHooks.soundLevels(sent, received);
    }

    // Runs on the call's thread, unless the call is gone by then.
    void post(std::function<void()> action)
    {
        QMetaObject::invokeMethod(mContext, std::move(action), Qt::QueuedConnection);
    }

    bool linkToWebrtc(GstElement *last)
    {
        GstPad *source = gst_element_get_static_pad(last, "src");
        // webrtcbin has no fixed sink pads; each one asked for stands for one medium to send. The
        // references got here are given back either way, as the pads stay with their elements.
        GstPad *sink = gst_element_request_pad_simple(mWebrtc, "sink_%u");
        const bool linked = source && sink && gst_pad_link(source, sink) == GST_PAD_LINK_OK;
        if (source)
            gst_object_unref(source);
        if (sink)
            gst_object_unref(sink);
        return linked;
    }

    // Adds the elements and links them in the order given, the last one to webrtcbin. A null
    // element, meaning a missing plugin, ends the chain with false, so callers may pass make's
    // result unchecked. Elements already added belong to the pipeline and go with it.
    bool addChain(std::initializer_list<GstElement *> chain)
    {
        GstElement *previous = nullptr;
        for (GstElement *element : chain) {
            if (!element)
                return false;
            gst_bin_add(GST_BIN(mPipeline), element);
            if (previous && !gst_element_link(previous, element))
                return false;
            previous = element;
        }
        return linkToWebrtc(previous);
    }

    bool addVideoSender()
    {
        GstElement *source = nullptr;
        if (mOptions.video == VideoSource::TestPattern) {
            source = make("videotestsrc");
            if (source)
                // A ball that bounces over a dark ground: a picture that plainly moves.
                g_object_set(source, "is-live", TRUE, "pattern", 18 /* ball */, "foreground-color", 0xffffc83cu,
                             "background-color", 0xff1c3550u, nullptr);
        } else {
            source = make("appsrc");
            if (source) {
                // A frame rate of 0/1 means a variable one: frames come whenever pushFrame is
                // called. do-timestamp stamps each with its time of arrival, and videorate works
                // from those stamps.
                GstCaps *caps = gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "BGRx", "width", G_TYPE_INT,
                                                    mOptions.width, "height", G_TYPE_INT, mOptions.height, "framerate",
                                                    GST_TYPE_FRACTION, 0, 1, nullptr);
                g_object_set(source, "caps", caps, "is-live", TRUE, "format", GST_FORMAT_TIME, "do-timestamp", TRUE, nullptr);
                gst_caps_unref(caps);
                // Only borrowed, the pipeline being the owner. Being set is what lets pushFrame
                // accept frames.
                mAppSrc = source;
            }
        }
        GstElement *rate = make("videorate");
        GstElement *size = make("capsfilter");
        GstElement *encoder = make("vp8enc");
        GstElement *payloader = make("rtpvp8pay");
        GstElement *rtpCaps = make("capsfilter");
        mVideoValve = make("valve");
        if (!size || !encoder || !rtpCaps)
            return false;
        // The encoder gets this fixed size and 15 pictures a second whatever comes in: videorate
        // drops about every other frame of a 30 a second source and repeats frames of a slower
        // one.
        GstCaps *raw = gst_caps_new_simple("video/x-raw", "width", G_TYPE_INT, mOptions.width, "height", G_TYPE_INT,
                                           mOptions.height, "framerate", GST_TYPE_FRACTION, 15, 1, nullptr);
        g_object_set(size, "caps", raw, nullptr);
        gst_caps_unref(raw);
        // A deadline of 1 asks the encoder for its real-time mode. The property is 64 bits wide
        // and g_object_set takes variable arguments, so a plain int would be read wrongly. A key
        // frame at least every 15 pictures, one second here, lets a receiver that lost data
        // recover soon.
        g_object_set(encoder, "deadline", G_GINT64_CONSTANT(1), "keyframe-max-dist", 15, nullptr);
        GstCaps *rtp = gst_caps_from_string("application/x-rtp,media=video,encoding-name=VP8,payload=96,clock-rate=90000");
        g_object_set(rtpCaps, "caps", rtp, nullptr);
        gst_caps_unref(rtp);
        // The valve stands before the queue and the encoder, so a paused picture is not encoded at
        // all. The queue moves the encoding to a thread of its own, away from the source.
        return addChain({source, make("videoconvert"), make("videoscale"), rate, size, mVideoValve, make("queue"), encoder,
                         payloader, rtpCaps});
    }

    bool addAudioSender()
    {
        GstElement *source = nullptr;
        if (mOptions.audio == AudioSource::Device) {
            source = make("autoaudiosrc");
            if (source)
                negotiateBeforeReconfiguring(source);
        } else {
            source = make("audiotestsrc");
            if (source)
                g_object_set(source, "is-live", TRUE, "wave", mOptions.audio == AudioSource::Tone ? 0 : 4 /* silence */,
                             "freq", 440.0, "volume", 0.3, nullptr);
        }
        mAudioValve = make("valve");
        mAudioVolume = make("volume");
        GstElement *rtpCaps = make("capsfilter");
        if (!rtpCaps)
            return false;
        GstCaps *rtp = gst_caps_from_string("application/x-rtp,media=audio,encoding-name=OPUS,payload=97,clock-rate=48000");
        g_object_set(rtpCaps, "caps", rtp, nullptr);
        gst_caps_unref(rtp);
        if (!mAudioValve)
            return false;
        // Measured after the mute and the pause: the sound that really leaves.
        measure(mAudioValve, &mSentLevel);
        // The samples are brought to 16 bits before the volume and the valve, because the level is
        // measured on the valve's output. resample is there for devices whose rate Opus does not
        // take.
        return addChain({source, make("audioconvert"), make("audioresample"), s16Filter(), mAudioVolume, mAudioValve,
                         make("queue"), make("opusenc"), make("rtpopuspay"), rtpCaps});
    }

    // Makes a receive-only transceiver. No pad is linked for a medium this end does not send, so
    // without one an offer would have no section for it, and the other end could not send it.
    void addReceiver(const char *media, const char *encoding, int payload, int clockRate)
    {
        GstCaps *caps = gst_caps_new_simple("application/x-rtp", "media", G_TYPE_STRING, media, "encoding-name", G_TYPE_STRING,
                                            encoding, "payload", G_TYPE_INT, payload, "clock-rate", G_TYPE_INT, clockRate,
                                            nullptr);
        GstWebRTCRTPTransceiver *transceiver = nullptr;
        g_signal_emit_by_name(mWebrtc, "add-transceiver", GST_WEBRTC_RTP_TRANSCEIVER_DIRECTION_RECVONLY, caps, &transceiver);
        gst_caps_unref(caps);
        if (transceiver)
            gst_object_unref(transceiver);
    }

    void sendDescription(GstWebRTCSessionDescription *description)
    {
        // The text is copied into the signal before the thread changes: the caller frees the
        // description as soon as this returns.
        gchar *text = gst_sdp_message_as_text(description->sdp);
        QZ_ImSignal signal;
        signal.type = description->type == GST_WEBRTC_SDP_TYPE_OFFER ? QZ_ImSignal::Type::Offer : QZ_ImSignal::Type::Answer;
        signal.callId = mCallId;
        signal.sdp = QString::fromUtf8(text);
        g_free(text);
        post([this, signal] {
            if (mHooks.sendSignal)
                mHooks.sendSignal(signal);
        });
    }

    // ---- GStreamer's threads ----
    static GstBusSyncReply onBusMessage(GstBus *, GstMessage *message, gpointer data)
    {
        auto *self = static_cast<GstMediaCall *>(data);
        const GstMessageType type = GST_MESSAGE_TYPE(message);
        // A failed element may go on failing at every buffer: its first error is the one told.
        if (type == GST_MESSAGE_ERROR && self->mFailed.exchange(true))
            return GST_BUS_DROP;
        if (type == GST_MESSAGE_ERROR || type == GST_MESSAGE_WARNING || type == GST_MESSAGE_CLOCK_LOST) {
            std::shared_ptr<GstMessage> kept(gst_message_ref(message), gst_message_unref);
            self->post([self, kept] { self->busMessage(kept.get()); });
        }
        return GST_BUS_DROP;
    }

    static void onNegotiationNeeded(GstElement *, gpointer data)
    {
        auto *self = static_cast<GstMediaCall *>(data);
        // webrtcbin may ask more than once, for instance as further media are linked. The call
        // makes one offer, and later requests are ignored.
        if (self->mOffered.exchange(true))
            return;
        GstPromise *promise = gst_promise_new_with_change_func(onDescriptionCreated, self, nullptr);
        g_signal_emit_by_name(self->mWebrtc, "create-offer", nullptr, promise);
    }

    static void onRemoteOfferSet(GstPromise *promise, gpointer data)
    {
        gst_promise_unref(promise);
        auto *self = static_cast<GstMediaCall *>(data);
        // The answer is built from the offer, so it is asked for here, after the offer was set,
        // and not in signalReceived.
        GstPromise *answer = gst_promise_new_with_change_func(onDescriptionCreated, self, nullptr);
        g_signal_emit_by_name(self->mWebrtc, "create-answer", nullptr, answer);
    }

    // Serves both ends: the offerer's reply holds the description under "offer", the other end's
    // under "answer". A reply without that field is logged, and nothing is sent.
    static void onDescriptionCreated(GstPromise *promise, gpointer data)
    {
        auto *self = static_cast<GstMediaCall *>(data);
        GstWebRTCSessionDescription *description = nullptr;
        const GstStructure *reply = gst_promise_get_reply(promise);
        const char *field = self->mOptions.offerer ? "offer" : "answer";
        if (reply && gst_structure_has_field(reply, field))
            gst_structure_get(reply, field, GST_TYPE_WEBRTC_SESSION_DESCRIPTION, &description, nullptr);
        gst_promise_unref(promise);
        if (!description) {
            qCWarning(lcMedia) << "no session description could be made";
            return;
        }
        // The description sent to the other end is the same one set here, so both ends work from
        // one text. No promise is passed, as nothing waits for the result.
        g_signal_emit_by_name(self->mWebrtc, "set-local-description", description, nullptr);
        self->sendDescription(description);
        gst_webrtc_session_description_free(description);
    }

    static void onIceCandidate(GstElement *, guint mline, gchar *candidate, gpointer data)
    {
        auto *self = static_cast<GstMediaCall *>(data);
        QZ_ImSignal signal;
        signal.type = QZ_ImSignal::Type::Ice;
        signal.callId = self->mCallId;
        signal.mline = int(mline);
        signal.candidate = QString::fromUtf8(candidate);
        // The candidate's text belongs to webrtcbin and was copied into the signal above, so the
        // queued action can still read it after this callback has returned.
        self->post([self, signal] {
            if (self->mHooks.sendSignal)
                self->mHooks.sendSignal(signal);
        });
    }

    static void onPadAdded(GstElement *, GstPad *pad, gpointer data)
    {
        auto *self = static_cast<GstMediaCall *>(data);
        // The sink pads that linkToWebrtc asks for are announced here as well; only source pads
        // carry received media.
        if (GST_PAD_DIRECTION(pad) != GST_PAD_SRC)
            return;
        // A pad that has not settled its caps yet has no current ones; what it could carry is
        // asked for instead.
        GstCaps *caps = gst_pad_get_current_caps(pad);
        if (!caps)
            caps = gst_pad_query_caps(pad, nullptr);
        const GstStructure *structure = gst_caps_get_structure(caps, 0);
        const gchar *media = structure ? gst_structure_get_string(structure, "media") : nullptr;
        const bool video = media && g_str_equal(media, "video");
        gst_caps_unref(caps);
        GstBin *bin = GST_BIN(self->mPipeline);
        QList<GstElement *> chain;
        if (video) {
            GstElement *sink = make("appsink");
            GstCaps *raw = gst_caps_from_string("video/x-raw,format=BGRx");
            // Pictures are handed out as they arrive, not held back for their time on the clock.
            // With at most two waiting, the oldest is dropped when onSample falls behind, which
            // keeps the delay small.
            g_object_set(sink, "caps", raw, "emit-signals", TRUE, "sync", FALSE, "max-buffers", 2, "drop", TRUE, nullptr);
            gst_caps_unref(raw);
            g_signal_connect(sink, "new-sample", G_CALLBACK(onSample), self);
            chain = {make("queue"), make("rtpvp8depay"), make("vp8dec"), make("videoconvert"), sink};
        } else {
            GstElement *sink = self->mOptions.audioSink == AudioSink::Device ? make("autoaudiosink") : make("fakesink");
            // Without a device the sound is thrown away as fast as it comes, with no clock to wait
            // for.
            if (sink && self->mOptions.audioSink == AudioSink::Discard)
                g_object_set(sink, "sync", FALSE, nullptr);
            // Measured as decoded, whether the machine plays it or not.
            GstElement *decoded = s16Filter();
            if (decoded)
                measure(decoded, &self->mReceivedLevel);
            chain = {make("queue"), make("rtpopusdepay"), make("opusdec"), make("audioconvert"), decoded, sink};
        }
        GstElement *previous = nullptr;
        for (GstElement *element : std::as_const(chain)) {
            if (!element)
                return;
            gst_bin_add(bin, element);
            // The pipeline is playing already, and an element added to it stays stopped until it
            // is told to follow its parent.
            gst_element_sync_state_with_parent(element);
            if (previous)
                gst_element_link(previous, element);
            previous = element;
        }
        // The new pad is linked last, so data enter a chain that is already complete.
        GstPad *sink = gst_element_get_static_pad(chain.first(), "sink");
        gst_pad_link(pad, sink);
        gst_object_unref(sink);
    }

    static GstFlowReturn onSample(GstElement *sink, gpointer data)
    {
        auto *self = static_cast<GstMediaCall *>(data);
        GstSample *sample = gst_app_sink_pull_sample(GST_APP_SINK(sink));
        if (!sample)
            return GST_FLOW_OK;
        GstCaps *caps = gst_sample_get_caps(sample);
        const GstStructure *structure = caps ? gst_caps_get_structure(caps, 0) : nullptr;
        int width = 0;
        int height = 0;
        if (structure) {
            gst_structure_get_int(structure, "width", &width);
            gst_structure_get_int(structure, "height", &height);
        }
        GstBuffer *buffer = gst_sample_get_buffer(sample);
        GstMapInfo map;
        // The size comes from the other end's stream. Empty sizes and any side over 4096 are
        // skipped before memory is taken for a copy.
        if (width > 0 && height > 0 && width <= 4096 && height <= 4096 && buffer && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
            // The row length is worked out from the buffer, which allows for padding: 640x480
            // gives 1228800 / 480 = 2560 bytes, exactly 640 * 4. A buffer too short for its rows
            // gives less and is dropped.
            const qsizetype stride = qsizetype(map.size) / height;
            if (stride >= width * 4) {
                // The first QImage only points into the mapped buffer; the copy is what outlives
                // the unmap and reaches the other thread.
                const QImage frame = QImage(map.data, width, height, stride, QImage::Format_RGB32).copy();
                self->mRemoteFrames.offer(frame);
            }
            gst_buffer_unmap(buffer, &map);
        }
        gst_sample_unref(sample);
        return GST_FLOW_OK;
    }

    static void onStats(GstPromise *promise, gpointer data)
    {
        auto *request = static_cast<StatsRequest *>(data);
        // Stays 0 when there is no reply, so the answer is then 0 packets.
        quint64 packets = 0;
        const GstStructure *reply = gst_promise_get_reply(promise);
        if (reply) {
            // The reply holds one structure for each statistic, and only the outbound RTP ones
            // count. A call that sent 120 packets of picture and 300 of sound gives 420. Returning
            // TRUE keeps the walk going past entries of another kind.
            gst_structure_foreach(
                reply,
                [](GQuark, const GValue *value, gpointer total) -> gboolean {
                    if (!GST_VALUE_HOLDS_STRUCTURE(value))
                        return TRUE;
                    const GstStructure *stat = gst_value_get_structure(value);
                    GstWebRTCStatsType type;
                    guint64 sent = 0;
                    if (gst_structure_get(stat, "type", GST_TYPE_WEBRTC_STATS_TYPE, &type, nullptr)
                        && type == GST_WEBRTC_STATS_OUTBOUND_RTP && gst_structure_get_uint64(stat, "packets-sent", &sent))
                        *static_cast<quint64 *>(total) += sent;
                    return TRUE;
                },
                &packets);
        }
        gst_promise_unref(promise);
        QPointer<QObject> context = request->context;
        std::function<void(quint64)> answer = request->answer;
        if (context)
            QMetaObject::invokeMethod(context, [answer, packets] { answer(packets); }, Qt::QueuedConnection);
    }

    QString mCallId;
    Options mOptions;
    Hooks mHooks;
    // Lives on the thread that made the call and is the target of everything queued to it. It is
    // declared before mRemoteFrames because that member's initialiser uses it.
    QObject *mContext;
    // A receiver that falls behind gets the newest picture, not a queue of every one.
    QZ_NewestFrameMailbox mRemoteFrames;
    // The pipeline is owned here; the elements below are borrowed from it. Those of a medium that
    // is not sent stay null, which the methods using them test for.
    GstElement *mPipeline = nullptr;
    GstElement *mWebrtc = nullptr;
    GstElement *mAppSrc = nullptr;
    GstElement *mVideoValve = nullptr;
    GstElement *mAudioValve = nullptr;
    GstElement *mAudioVolume = nullptr;
    std::atomic<bool> mOffered{false};
    // Written by the streaming threads, read by the call's.
    QZ_SoundLevel mSentLevel;
    QZ_SoundLevel mReceivedLevel;
    // Only the timer's handler on the call's thread touches this, so it need not be atomic.
    bool mToldSilence = false;
    std::atomic<bool> mFailed{false};
};
} // namespace

std::unique_ptr<QZ_ImMediaCall> QZ_ImMediaCall::create(const QString &callId, const Options &options, Hooks hooks)
{
    if (!gstreamerReady())
        return nullptr;
    auto call = std::make_unique<GstMediaCall>(callId, options, std::move(hooks));
    // A call that cannot be built is destroyed here, so the caller gets either running media or
    // null.
    if (!call->build())
        return nullptr;
    return call;
}

QZ_ImMediaCall::SoundDevices QZ_ImMediaCall::soundDevices()
{
    SoundDevices found;
    if (!gstreamerReady())
        return found;
    GstDeviceMonitor *monitor = gst_device_monitor_new();
    // The two filters add up: a device that matches either one is listed.
    gst_device_monitor_add_filter(monitor, "Audio/Source", nullptr);
    gst_device_monitor_add_filter(monitor, "Audio/Sink", nullptr);
    GList *devices = gst_device_monitor_get_devices(monitor);
    for (GList *item = devices; item; item = item->next) {
        GstDevice *device = GST_DEVICE(item->data);
        GstStructure *properties = gst_device_get_properties(device);
        const gchar *kind = properties ? gst_structure_get_string(properties, "device.class") : nullptr;
        // A sound server also lists what an output plays as a source, marked as a monitor. It is
        // no microphone: a machine with speakers alone shows one output and one such source, and
        // has to come out as output without input.
        const bool monitor = kind && g_str_equal(kind, "monitor");
        if (properties)
            gst_structure_free(properties);
        found.input = found.input || (gst_device_has_classes(device, "Audio/Source") && !monitor);
        found.output = found.output || gst_device_has_classes(device, "Audio/Sink");
    }
    // Frees the list together with the reference held on each device.
    g_list_free_full(devices, gst_object_unref);
    gst_object_unref(monitor);
    return found;
}
