/*
 * Matches the first word of a command and its number of arguments, calls the family object it was
 * given and turns the outcome into answer lines. The outbox, fail and video commands return at
 * once, while approve, unbind and admin collect their pushes in one list and share the check at
 * the end. No state is kept here between calls; what a command changes lives in the family object.
 * The help text is fixed, so a new command has to be added both there and in execute().
 */
#include "DevServerSecondFamilyControl.h"

#include "DevServerSecondFamily.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {
// An empty list still yields the closing "ok" line, so taking an empty outbox counts as success.
QStringList answered(const QList<DevServerSecondFamily::Push> &pushes)
{
    QStringList lines;
    for (const DevServerSecondFamily::Push &push : pushes) {
        lines << QString::fromUtf8(QJsonDocument(QJsonObject{{"to", push.memberId}, {"payload", push.payload}})
                                       .toJson(QJsonDocument::Compact));
    }
    return lines << QStringLiteral("ok");
}

QStringList refused(const QString &why)
{
    return {QStringLiteral("error: ") + why};
}
} // namespace

QString DevServerSecondFamilyControl::help()
{
    return QStringLiteral(
        "  rx27 approve <imei> <member> [1|2]  the administrator approves (1) or refuses (2) the\n"
        "                                  member's binding (a member is a guardian's user id)\n"
        "  rx27 unbind <imei> <member>     the administrator removes the member from the device\n"
        "  rx27 admin <imei> <member>      the member becomes the device's administrator\n"
        "  rx27 video <imei>               the device calls its approved guardians\n"
        "  rx27 outbox                     the pushes binds queued (to administrators), taken\n"
        "  rx27 fail <opt>                 the next post of the operation is refused (error 1)\n"
        "                                  Each rx27 command answers its pushes as JSON lines.\n");
}

QStringList DevServerSecondFamilyControl::execute(DevServerSecondFamily &family, const QStringList &words)
{
    const QString verb = words.value(0);
    // With no words at all the verb is empty and this is -1, so no branch matches and the
    // unknown-command error is returned.
    const qsizetype arguments = words.size() - 1;
    if (verb == QLatin1String("outbox") && arguments == 0)
        return answered(family.takeOutbox());
    if (verb == QLatin1String("fail") && arguments == 1) {
        bool numeric = false;
        const int opt = words.at(1).toInt(&numeric);
        // The flag tells a text that is no number from a real code.
        if (!numeric || opt <= 0)
            return refused(QStringLiteral("fail takes an operation code"));
        family.failNext(opt);
        return {QStringLiteral("ok")};
    }
    if (verb == QLatin1String("video") && arguments == 1)
        return answered(family.videoCall(words.at(1)));
    QList<DevServerSecondFamily::Push> pushes;
    if (verb == QLatin1String("approve") && (arguments == 2 || arguments == 3)) {
        const QString enable = arguments == 3 ? words.at(3) : QStringLiteral("1");
        // The texts are compared before the conversion, so "01" is refused although toInt() would
        // read it as 1.
        if (enable != QLatin1String("1") && enable != QLatin1String("2"))
            return refused(QStringLiteral("approve takes 1 or 2"));
        pushes = family.approve(words.at(1), words.at(2), enable.toInt());
    } else if (verb == QLatin1String("unbind") && arguments == 2) {
        pushes = family.unbind(words.at(1), words.at(2));
    } else if (verb == QLatin1String("admin") && arguments == 2) {
        pushes = family.transferAdmin(words.at(1), words.at(2));
    } else {
        return refused(QStringLiteral("unknown rx27 command; try help"));
    }
    // For these three commands an empty list means that nothing was changed for the member, so it
    // must not reach answered(), which would report a plain "ok".
    if (pushes.isEmpty())
        return refused(QStringLiteral("the member is not bound to that device"));
    return answered(pushes);
}
