/*
 * Checks a request's shape first, keeps it if it is well formed, and only then picks the answer:
 * silence wins over a scripted refusal, and a refusal over the thanks. Both settings last until
 * they are changed or answerNormally() clears them.
 */
#include "DevServerFeedbackWords.h"

#include "DevServer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {
QByteArray feedbackReply(const QString &status, const QString &stamp, const QString &message)
{
    return QStringLiteral("R_C_FEEDBACK&%1&%2&%3").arg(status, stamp, message).toUtf8();
}
} // namespace

DevServerFeedbackWords::DevServerFeedbackWords(DevServer &server)
{
    server.on(QStringLiteral("C_FEEDBACK"), [this](const DevServerFrame &frame) { return answer(frame); });
}

void DevServerFeedbackWords::answerNormally()
{
    mRefusal.clear();
    mSilent = false;
}

QByteArrayList DevServerFeedbackWords::answer(const DevServerFrame &frame)
{
    static const QRegularExpression stampShape(QStringLiteral("^\\d{17}$"));
    const QString stamp = frame.field(1);
    const QJsonObject para = QJsonDocument::fromJson(frame.field(2, true).toUtf8()).object();
    // QJsonObject gives its keys sorted, so the order the client wrote them in does not matter,
    // while an extra or missing key fails. Text that is not a JSON object yields no keys and fails
    // too.
    const bool wellFormed = stampShape.match(stamp).hasMatch()
                            && QStringList(para.keys()) == QStringList{"contact", "content"}
                            && para.value("contact").isString() && para.value("content").isString();
    if (!wellFormed)
        return {feedbackReply(QStringLiteral("1"), stamp, QStringLiteral("参数错误"))};
    // Kept before the answer is chosen, so refused requests appear in received() as well.
    mReceived.append(para.toVariantMap());
    if (mSilent)
        return {};
    if (!mRefusal.isEmpty())
        return {feedbackReply(QStringLiteral("1"), stamp, mRefusal)};
    return {feedbackReply(QStringLiteral("0"), stamp, QString::fromUtf8(kThanks))};
}
