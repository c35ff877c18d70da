/*
 * Turns the words of a "chat" command into calls on a DevServerChat and gives back the reply
 * lines. The first word picks the branch: send looks up a kind and an optional fault and has the
 * watch send, answer replaces how the phone's messages are treated, and greet switches the
 * greeting. A branch checks its arguments before it touches the chat object, so a rejected command
 * changes nothing. No state is kept here beyond two constant lookup tables.
 */
#include "DevServerChatControl.h"

#include "DevServerChat.h"

#include <QHash>

namespace DevServerChatControl {

QString help()
{
    return QStringLiteral(
        "  chat send <imei> voice|photo|emoticon|position|text [<fault>]\n"
        "                                  the watch sends a chat message to its guardians; a fault:\n"
        "                                  repeat (announced twice), unknown-end (only an SAE of an\n"
        "                                  unknown id), by-wearer (\"M\" address), oversize, short,\n"
        "                                  unknown-watch, out-of-range (a segment past the last), lose\n"
        "                                  (a segment left out until asked for), tiny-frames (a voice\n"
        "                                  of 2 MiB of one-byte frames), again-after-receipt (the\n"
        "                                  whole message once more after the phone's receipt)\n"
        "  chat answer accept|silent|lose <k-k…>|refuse [<text>]\n"
        "                                  how the phone's messages are answered: taken, never\n"
        "                                  answered, these segments lost once, refused with the text\n"
        "  chat greet on|off               a guardian's first watch sends a voice, a text and a\n"
        "                                  position after each login\n");
}

// The words drive the parsing, and the raw line is read only for a refusal text. A known verb with
// the wrong number of words mostly falls through to the general error at the end.
QStringList execute(DevServerChat &chat, const QStringList &words, const QString &line)
{
    const auto failed = [](const QString &why) { return QStringList{QStringLiteral("error: ") + why}; };
    const QStringList ok{QStringLiteral("ok")};
    // value() gives an empty string for an empty list, where at() would assert, so a bare "chat"
    // ends in the last error.
    const QString verb = words.value(0);
    if (verb == QLatin1String("send") && (words.size() == 3 || words.size() == 4)) {
        static const QHash<QString, DevServerChat::Kind> kinds{
            {"voice", DevServerChat::Kind::Voice}, {"photo", DevServerChat::Kind::Photo},
            {"emoticon", DevServerChat::Kind::Emoticon}, {"position", DevServerChat::Kind::Position},
            {"text", DevServerChat::Kind::Text}};
        static const QHash<QString, DevServerChat::WatchFault> faults{
            {"repeat", DevServerChat::WatchFault::Repeat}, {"unknown-end", DevServerChat::WatchFault::UnknownEnd},
            {"by-wearer", DevServerChat::WatchFault::ByWearer}, {"oversize", DevServerChat::WatchFault::Oversize},
            {"short", DevServerChat::WatchFault::Short}, {"unknown-watch", DevServerChat::WatchFault::UnknownWatch},
            {"out-of-range", DevServerChat::WatchFault::OutOfRange}, {"lose", DevServerChat::WatchFault::Lose},
            {"tiny-frames", DevServerChat::WatchFault::TinyFrames},
            {"again-after-receipt", DevServerChat::WatchFault::AgainAfterReceipt}};
        // Needed before the lookup below: value() on a missing key gives the enum's zero value, so
        // a mistyped kind would go out as Voice.
        if (!kinds.contains(words.at(2)))
            return failed(QStringLiteral("chat send takes voice, photo, emoticon, position or text"));
        // In the same way an unknown fault would become None and send a faultless message. The
        // echoed word is cut to 40 characters.
        if (words.size() == 4 && !faults.contains(words.at(3)))
            return failed(QStringLiteral("unknown chat fault ") + words.at(3).left(40));
        const QString id = chat.sendFromWatch(words.at(1), kinds.value(words.at(2)),
                                              words.size() == 4 ? faults.value(words.at(3)) : DevServerChat::WatchFault::None);
        if (id.isEmpty())
            return failed(QStringLiteral("no guardian of watch %1 is logged in").arg(words.at(1).left(40)));
        return QStringList{QStringLiteral("message ") + id} + ok;
    }
    if (verb == QLatin1String("answer") && words.size() >= 2) {
        const QString mode = words.at(1);
        if ((mode == QLatin1String("accept") || mode == QLatin1String("silent")) && words.size() == 2) {
            chat.setAnswer({mode == QLatin1String("accept") ? DevServerChat::Answer::Accept : DevServerChat::Answer::Silent, {}, {}});
            return ok;
        }
        if (mode == QLatin1String("lose") && words.size() == 3) {
            QList<int> indexes;
            // The dash separates single indexes and is no range: "1-3" gives 1 and 3, not 2. A
            // leading or doubled dash leaves an empty piece, which toInt() rejects.
            for (const QString &piece : words.at(2).split(QLatin1Char('-'))) {
                bool isNumber = false;
                const int index = piece.toInt(&isNumber);
                if (!isNumber || index < 0)
                    return failed(QStringLiteral("chat answer lose takes indexes like 1-3"));
                indexes << index;
            }
            // Set only after the whole list has parsed, so a bad piece leaves the former answer in
            // force.
            chat.setAnswer({DevServerChat::Answer::Lose, indexes, {}});
            return ok;
        }
        if (mode == QLatin1String("refuse")) {
            // Fields 0 to 2 are "chat", "answer" and "refuse", so "chat answer refuse try again
            // later" yields "try again later". Skipping empty fields keeps repeated spaces from
            // shifting the count.
            const QString text = line.section(QLatin1Char(' '), 3, -1, QString::SectionSkipEmpty);
            chat.setAnswer({DevServerChat::Answer::Refuse, {}, text.isEmpty() ? QString::fromUtf8(DevServerChat::kRefusal) : text});
            return ok;
        }
        // Also reached by a known mode with the wrong number of words, such as "accept now" or
        // "lose" without indexes.
        return failed(QStringLiteral("chat answer accept|silent|lose <k-k>|refuse [<text>]"));
    }
    if (verb == QLatin1String("greet") && words.size() == 2
        && (words.at(1) == QLatin1String("on") || words.at(1) == QLatin1String("off"))) {
        chat.setGreeting(words.at(1) == QLatin1String("on"));
        return ok;
    }
    return failed(QStringLiteral("chat send|answer|greet; try help"));
}

} // namespace DevServerChatControl
