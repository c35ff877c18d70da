/*
 * Turns a frame into one log line: time, connection and direction, then the payload with secrets
 * masked, or only its word and size when it is binary.
 */
#include "DevServerFrameLog.h"

#include <QRegularExpression>

namespace {
const QString kMask = QStringLiteral("***");

// The word and the field of it that carries a secret.
struct SecretField {
    const char *word;
    int field;
};
// The word itself is field 0, so 4 is the fourth field after it; a shorter frame is left alone.
constexpr SecretField kSecretFields[] = {{"REQ", 4}, {"ARE", 4}};
} // namespace

namespace DevServerFrameLog {
QString masked(const QByteArray &payload)
{
    QString text = QString::fromUtf8(payload);
    QStringList fields = text.split(QLatin1Char('&'));
    for (const SecretField &secret : kSecretFields)
        if (fields.first() == QLatin1String(secret.word) && fields.size() > secret.field)
            fields[secret.field] = kMask;
    text = fields.join(QLatin1Char('&'));
    // Runs on the rejoined text, so a value containing "&" is whole again. The pattern steps over
    // escaped quotes: "oldPassword":"a\"b" becomes "oldPassword":"***".
    static const QRegularExpression passwordValue(QStringLiteral(R"re(("\w*[Pp]ass(?:word|wd)?\w*"\s*:\s*)"(?:[^"\\]|\\.)*")re"));
    text.replace(passwordValue, QStringLiteral(R"re(\1"***")re"));
    return text;
}

QString line(const QDateTime &time, int connectionId, bool incoming, const QByteArray &payload)
{
    const QString head = time.toString(QStringLiteral("HH:mm:ss.zzz")) + QStringLiteral(" #%1 %2 ")
                                                                             .arg(connectionId)
                                                                             .arg(incoming ? QStringLiteral("in ") : QStringLiteral("out"));
    if (payload.isEmpty())
        return head + QStringLiteral("(heartbeat)");
    const QString word = QString::fromUtf8(payload.left(payload.indexOf('&') < 0 ? 40 : payload.indexOf('&')).left(40));
    // Bytes that are not valid UTF-8 change on the way through QString and back, which marks the
    // payload as binary.
    const bool text = QString::fromUtf8(payload).toUtf8() == payload && !payload.contains('\0');
    if (!text)
        return head + word + QStringLiteral(" (%1 bytes, binary)").arg(payload.size());
    // Masked before it is shortened: a cut inside a password would remove its closing quote and
    // the pattern would miss it.
    const QString shown = masked(payload);
    return head + (shown.size() > kMaxShown ? shown.left(kMaxShown) + QStringLiteral("… (%1 bytes)").arg(payload.size()) : shown);
}
} // namespace DevServerFrameLog
