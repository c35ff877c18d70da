#pragma once

// The guardian's feedback on the simulated device server: C_FEEDBACK&<17-digit stamp>&{"contact",
// "content"} (exactly those two text keys) is kept and answered R_C_FEEDBACK&0&<stamp>&<message>;
// anything else is answered with status "1" and a message. A test may script a refusal with its
// message, or silence (the request is kept, no answer goes back).
//
//   DevServerFeedbackWords feedback(server);
//   feedback.refuseWith("内容不能为空");     // the next requests are refused
//   feedback.received();                     // [{contact, content}, …]

#include <QByteArrayList>
#include <QList>
#include <QString>
#include <QVariantMap>

class DevServer;
struct DevServerFrame;

class DevServerFeedbackWords {
public:
    static constexpr char kThanks[] = "感谢您的反馈";

    explicit DevServerFeedbackWords(DevServer &server);

    void refuseWith(const QString &message) { mRefusal = message; }
    void setSilent(bool silent) { mSilent = silent; }
    void answerNormally();
    QList<QVariantMap> received() const { return mReceived; }

private:
    QByteArrayList answer(const DevServerFrame &frame);

    QString mRefusal;
    bool mSilent = false;
    QList<QVariantMap> mReceived;
};
