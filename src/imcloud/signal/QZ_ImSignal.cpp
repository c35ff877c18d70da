/*
 * Translates signalling records to compact JSON and back. Both directions share one table of type
 * words and one rule for which types carry a call id, so the two sides cannot drift apart there.
 * Encoding writes the fields of the record's type without checking them; decoding does the
 * checking, in order: size, JSON syntax, type, call id, then the type's own fields. The first
 * check that fails ends decoding with a problem text and no record.
 */
#include "QZ_ImSignal.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <array>
#include <cmath>
#include <utility>

namespace {
using Type = QZ_ImSignal::Type;

// A type missing here would be encoded with an empty word, which decoding then drops as unknown,
// so a new type needs its row and a larger array size.
const std::array<std::pair<Type, const char *>, 18> &words()
{
    static const std::array<std::pair<Type, const char *>, 18> table{{
        {Type::Login, "login"},       {Type::LoginResult, "loginResult"},
        {Type::Logout, "logout"},     {Type::Call, "call"},
        {Type::Accept, "accept"},     {Type::End, "end"},
        {Type::Incoming, "incoming"}, {Type::Ringing, "ringing"},
        {Type::Accepted, "accepted"}, {Type::Ended, "ended"},
        {Type::Network, "network"},   {Type::Kicked, "kicked"},
        {Type::Removed, "removed"},   {Type::Offer, "offer"},
        {Type::Answer, "answer"},     {Type::Ice, "ice"},
        {Type::Ping, "ping"},         {Type::Pong, "pong"},
    }};
    return table;
}

// Lists the exceptions, so a newly added type needs a call id unless it is named here. Encoding
// writes the id even when empty, and decoding refuses such a message.
bool needsCallId(Type type)
{
    return type != Type::Login && type != Type::LoginResult && type != Type::Logout && type != Type::Kicked
           && type != Type::Removed && type != Type::Ping && type != Type::Pong;
}

// A whole number that fits an int, else nothing.
std::optional<int> wholeOf(const QJsonValue &value)
{
    // A missing key and a number in quotes such as "5" both stop here, since neither is a JSON
    // number.
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // The range first: casting a number beyond it is undefined. Written so that NaN fails too.
    if (!(number >= -1e9 && number <= 1e9) || number != std::trunc(number))
        return std::nullopt;
    // Exact by now: 3.0 becomes 3, while 3.5 was refused above.
    return int(number);
}

QZ_ImSignalCodec::Decoded dropped(const QString &problem)
{
    return {std::nullopt, problem};
}
} // namespace

QString QZ_ImSignalCodec::typeWord(Type type)
{
    for (const auto &[known, word] : words()) {
        if (known == type)
            return QString::fromLatin1(word);
    }
    return {};
}

QByteArray QZ_ImSignalCodec::encode(const QZ_ImSignal &signal)
{
    QJsonObject object{{QStringLiteral("type"), typeWord(signal.type)}};
    if (needsCallId(signal.type))
        object.insert(QStringLiteral("callId"), signal.callId);
    switch (signal.type) {
    case Type::Login:
        object.insert(QStringLiteral("user"), signal.user);
        object.insert(QStringLiteral("password"), signal.password);
        object.insert(QStringLiteral("appKey"), signal.appKey);
        break;
    case Type::LoginResult:
        object.insert(QStringLiteral("ok"), signal.ok);
        object.insert(QStringLiteral("code"), signal.code);
        object.insert(QStringLiteral("description"), signal.description);
        break;
    case Type::Call:
        // The same user field travels as "to" here and as "from" in an incoming call; decoding
        // picks the key by type in the same way.
        object.insert(QStringLiteral("to"), signal.user);
        object.insert(QStringLiteral("video"), signal.video);
        object.insert(QStringLiteral("receiveOnly"), signal.receiveOnly);
        break;
    case Type::Incoming:
        object.insert(QStringLiteral("from"), signal.user);
        object.insert(QStringLiteral("video"), signal.video);
        object.insert(QStringLiteral("receiveOnly"), signal.receiveOnly);
        break;
    case Type::End:
    case Type::Ended:
        object.insert(QStringLiteral("reason"), signal.reason);
        // Left out when empty, which loses nothing: decoding reads an absent description as an
        // empty one.
        if (!signal.description.isEmpty())
            object.insert(QStringLiteral("description"), signal.description);
        break;
    case Type::Network:
        object.insert(QStringLiteral("state"), signal.state);
        break;
    case Type::Offer:
    case Type::Answer:
        object.insert(QStringLiteral("sdp"), signal.sdp);
        break;
    case Type::Ice:
        object.insert(QStringLiteral("mline"), signal.mline);
        object.insert(QStringLiteral("candidate"), signal.candidate);
        break;
    // Types without fields of their own, such as accept or ping, are complete with the type and,
    // where needed, the call id.
    default:
        break;
    }
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QZ_ImSignalCodec::Decoded QZ_ImSignalCodec::decode(const QByteArray &text)
{
    // Checked before parsing, so an oversized text costs no JSON work; exactly 65536 bytes still
    // passes.
    if (text.size() > kMaxMessageBytes)
        return dropped(QStringLiteral("oversized message (%1 bytes)").arg(text.size()));
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return dropped(QStringLiteral("not a JSON object"));
    const QJsonObject object = doc.object();
    // A missing or non-string type reads as an empty word, which matches no row of the table.
    const QString word = object.value(QStringLiteral("type")).toString();
    std::optional<Type> type;
    for (const auto &[known, name] : words()) {
        if (word == QLatin1String(name))
            type = known;
    }
    if (!type)
        return dropped(QStringLiteral("unknown type"));
    QZ_ImSignal signal;
    signal.type = *type;
    // Absent and non-string values both come out empty, so the checks below need to test for
    // emptiness alone.
    const auto text_ = [&object](const char *key) { return object.value(QLatin1String(key)).toString(); };
    signal.callId = text_("callId");
    if (needsCallId(signal.type) && signal.callId.isEmpty())
        return dropped(QStringLiteral("%1 without a call id").arg(word));
    switch (signal.type) {
    case Type::Login:
        signal.user = text_("user");
        signal.password = text_("password");
        signal.appKey = text_("appKey");
        if (signal.user.isEmpty())
            return dropped(QStringLiteral("login without a user"));
        break;
    case Type::LoginResult:
        signal.ok = object.value(QStringLiteral("ok")).toBool();
        // Without a usable code the ok flag decides: success gives 0 and failure gives 1. A whole
        // code that was sent is kept even if it disagrees with the flag.
        signal.code = wholeOf(object.value(QStringLiteral("code"))).value_or(signal.ok ? 0 : 1);
        signal.description = text_("description");
        break;
    case Type::Call:
    case Type::Incoming:
        signal.user = text_(signal.type == Type::Call ? "to" : "from");
        if (signal.user.isEmpty())
            return dropped(QStringLiteral("%1 without a user").arg(word));
        // The fallbacks match the record's own defaults: a call that names neither flag has video
        // and is not receive-only.
        signal.video = object.value(QStringLiteral("video")).toBool(true);
        signal.receiveOnly = object.value(QStringLiteral("receiveOnly")).toBool(false);
        break;
    case Type::End:
    case Type::Ended: {
        // Unlike the login code, a reason has no fallback, because 0 would be indistinguishable
        // from a reason really sent.
        const std::optional<int> reason = wholeOf(object.value(QStringLiteral("reason")));
        if (!reason)
            return dropped(QStringLiteral("%1 without a reason").arg(word));
        signal.reason = *reason;
        signal.description = text_("description");
        break;
    }
    case Type::Network: {
        const std::optional<int> state = wholeOf(object.value(QStringLiteral("state")));
        if (!state)
            return dropped(QStringLiteral("network without a state"));
        signal.state = *state;
        break;
    }
    case Type::Offer:
    case Type::Answer:
        // The newline before "m=" in the check means the media entry must start a line; the same
        // letters inside another line do not count.
        signal.sdp = text_("sdp");
        // A description must offer at least one medium.
        if (!signal.sdp.startsWith(QLatin1String("v=")) || !signal.sdp.contains(QLatin1String("\nm=")))
            return dropped(QStringLiteral("SDP without media"));
        break;
    case Type::Ice: {
        const std::optional<int> mline = wholeOf(object.value(QStringLiteral("mline")));
        signal.candidate = text_("candidate");
        // Index 0 is valid, so absence is tested through the optional and not by value; 16 is the
        // highest index accepted.
        if (!mline || *mline < 0 || *mline > 16)
            return dropped(QStringLiteral("ice without a media line"));
        signal.mline = *mline;
        break;
    }
    default:
        break;
    }
    // Reached once the checks for the type have passed, so a record comes with an empty problem.
    return {signal, {}};
}
