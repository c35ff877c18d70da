/*
 * Turns one typed line into a call on the simulated server and returns the answer as a list of
 * lines. execute() splits the line at spaces and walks a chain of tests on the verb and the
 * argument count; the first branch that matches does the work or passes it to a service whose
 * pointer was set. Words are checked before the change they ask for is made. connections()
 * resolves a target to connection ids, while coordinates() and savedPlace() both yield a latitude
 * and longitude pair. The help() and describeWorld() texts travel back the same way, one list
 * entry a line.
 */
#include "DevServerControl.h"

#include "DevServer.h"
#include "DevServerAccountWords.h"
#include "DevServerChatControl.h"
#include "DevServerImCloud.h"
#include "DevServerSecondFamilyControl.h"
#include "DevServerStoryContent.h"
#include "DevServerStoryService.h"
#include "DevServerReport.h"
#include "DevServerSimulation.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {
// The closing line of a command accepted here. DevServerControlChannel::run() compares the last
// line of an answer with this same word to report success, so nothing may follow it.
const QString kControlOk = QStringLiteral("ok");

// The whole answer is this one line, so it is also the last line, and a caller that tests the last
// line for "ok" sees the failure.
QStringList failed(const QString &why)
{
    return {QStringLiteral("error: ") + why};
}

// Three outcomes: true, false, or nothing for any other word. The comparison is exact, so "ON"
// gives nothing. Callers must test the optional itself before reading it, since a valid "off"
// holds false.
std::optional<bool> onOff(const QString &word)
{
    if (word == QLatin1String("on"))
        return true;
    if (word == QLatin1String("off"))
        return false;
    return std::nullopt;
}

// Bytes that can never start a frame.
constexpr char kGarbageBytes[] = "\x00\xff garbage, not a frame \xfe\x01";
// The length is given because the bytes begin with a zero: a length measured as for a C string
// would be 0 and nothing would be sent. The minus one leaves out the terminator that ends the
// literal.
const QByteArray kGarbage(kGarbageBytes, sizeof kGarbageBytes - 1);
} // namespace

// Both objects are kept by reference, so they must outlive this one. The optional services start
// as null pointers and are not owned; their setters must be called before the matching commands
// work.
DevServerControl::DevServerControl(DevServer &server, DevServerSimulation &simulation)
    : mServer(server)
    , mSimulation(simulation)
{
}

QString DevServerControl::help()
{
    // The five texts go in with one arg() call, which fills all markers in a single pass, so a
    // percent sign inside an inserted text is not taken for a marker. The third text gets its line
    // break here; the other four are inserted as they come.
    return QStringLiteral(
        "Commands, one a line (a guardian is a login name; \"all\" is every connection):\n"
        "  push <guardian|all> <payload>   send one frame with this payload (any word, \"&\" fields)\n"
        "  step <imei>                     move the watch one step along its route now: its TLD push,\n"
        "                                  a fence alarm (P_ALERT_MSG) when it crosses, its battery falls\n"
        "  sim <imei> <number>             the watch's SIM number changes (TRACKER_CHANGED_SIM)\n"
        "  battery <imei> <percent>        the watch reports now with its battery at percent (TLD push)\n"
        "  strap <imei> off|on             the watch reports now with its strap off the wrist or back on\n"
        "  sos <imei>                      the watch's SOS key is pressed: its notice, placed where it is\n"
        "                                  (P_TRACKER_NOTICE_TO_MEMBER)\n"
        "  move <imei> <place>|<lat> <lng> the watch reports now from one of its saved places (by name)\n"
        "                                  or from this position (TLD push, a fence alarm when it crosses)\n"
        "  firmware <imei> <version>       the watch runs this firmware now (after an update): the login\n"
        "                                  and Q_TRACKER_INFO report it; the check offers no image of that version\n"
        "  remove <guardian> <imei>        the member loses the watch (P_WADC action 1)\n"
        "  admin <guardian> <imei>         the guardian administers the watch (P_WADC action 2)\n"
        "  offline <imei> on|off           the watch goes offline (answers W001, ACM \"2\") or comes back\n"
        "  switch moving|fence|battery|kickout on|off\n"
        "                                  switch an event: moving watches, fence alarms, battery fall,\n"
        "                                  KOT to the first connection on a second login\n"
        "  period <ms>                     every watch steps on this period (0: each route's own)\n"
        "  tariffs <ms>|never              P_TARIFFS follows an accepted Q_TARIFFS after this delay, or never\n"
        "  insurance approve <imei>        the insurer accepts the watch's policy for a year from its cover's start\n"
        "  drop <guardian|all>             close the connections\n"
        "  stall <guardian|all> on|off     stop reading and answering the connections, or go on\n"
        "  stall <guardian|all> held       print what each connection holds unread (\"<id>: <n> bytes held\")\n"
        "  garbage <guardian|all>          send bytes that are not a frame\n"
        "  split <guardian|all>            send the next frame one byte a write\n"
        "  merge <guardian|all>            send the next two frames as one write\n"
        "  emoticons pack|refused|corrupt|escaping\n"
        "                                  how GET_ALL_EMOTICON is answered: the pack, status \"1\",\n"
        "                                  an archive that is not a zip, entries leaving the folder\n"
        "  marks refuse <message>|accept   Q_LOC_MARK, C_LOC_MARK and U_LOC_MARK are refused with the\n"
        "                                  message, or answered\n"
        "  periods <status>|accept         C_LOCATION_TIMES and U_LOCATION_TIMES answer with the status, or again\n"
        "  mapof <guardian>                the map provider the guardian's latest login line named\n"
        "%1"
        "%2"
        "%3\n"
        "%4"
        "%5"
        "  world                           print the guardians and watches\n"
        "  help                            this list\n"
        "Each answer ends with \"ok\" or \"error: <why>\".")
        .arg(DevServerChatControl::help(), DevServerSecondFamilyControl::help(), DevServerStoryService::help(),
             DevServerStoryContent::help(), DevServerImCloud::help());
}

// An empty optional means the target is refused and *error holds the reason, so error must not be
// null. A returned list is the caller's own copy of the ids.
std::optional<QList<int>> DevServerControl::connections(const QString &target, QString *error) const
{
    // With "all" an empty list is still a success: "drop all" with nobody connected does nothing
    // and answers "ok". This word is tested first, so a guardian whose login name is "all" could
    // not be addressed alone.
    if (target == QLatin1String("all"))
        return mServer.connectionIds();
    if (!mServer.world().account(target)) {
        *error = QStringLiteral("no guardian ") + target;
        return std::nullopt;
    }
    const QList<int> ids = mSimulation.accounts().connectionsOf(target);
    // Unlike "all", a named guardian without a connection is an error, so that a script learns its
    // frame went nowhere.
    if (ids.isEmpty()) {
        *error = QStringLiteral("guardian %1 is not logged in").arg(target);
        return std::nullopt;
    }
    return ids;
}

// A verb with the wrong number of arguments matches no branch and falls through to the last
// return, which is why that message speaks of both an unknown command and wrong arguments.
// Branches that take free text or pass their words to another service test the verb more loosely.
QStringList DevServerControl::execute(const QString &line)
{
    const QString command = line.trimmed();
    // Runs of spaces count as one separator, so no word is empty and later checks need not test
    // for that. Commands with free text go back to the command string instead, because the spacing
    // is lost here.
    const QStringList words = command.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return failed(QStringLiteral("empty line; try help"));
    const QString verb = words.first();
    // The verb is not counted: "battery <imei> 50" is three words and satisfies argumentCount(2).
    const auto argumentCount = [&](qsizetype count) { return words.size() == count + 1; };
    const DevServerWorld &world = mServer.world();
    // A watch counts as known when the world has a non-empty wearer record for it.
    const auto knownWatch = [&](const QString &imei) { return !world.wearer(imei).isEmpty(); };
    DevServerWorldEvents &events = mSimulation.events();

    if (verb == QLatin1String("help") && argumentCount(0))
        return help().split(QLatin1Char('\n')) << kControlOk;
    if (verb == QLatin1String("world") && argumentCount(0))
        return describeWorld() << kControlOk;
    // An empty provider is read as a guardian who has not logged in, so an unknown login name gets
    // that same answer if its provider is empty.
    if (verb == QLatin1String("mapof") && argumentCount(1)) {
        const QString provider = mSimulation.accounts().mapProviderOf(words.at(1));
        if (provider.isEmpty())
            return failed(QStringLiteral("guardian %1 has not logged in").arg(words.at(1)));
        return {provider, kControlOk};
    }
    if (verb == QLatin1String("push") && words.size() >= 3) {
        QString error;
        const auto ids = connections(words.at(1), &error);
        if (!ids)
            return failed(error);
        // The payload is the rest of the line as typed, spaces and all.
        const QString payload = command.section(QLatin1Char(' '), 2, -1, QString::SectionSkipEmpty);
        for (int id : *ids)
            mServer.pushTo(id, payload.toUtf8());
        return {kControlOk};
    }
    // These five verbs share one branch because each names a watch first and needs the same check
    // that it exists. The last else below is therefore "offline"; a verb added to this condition
    // needs its own test before it.
    if ((verb == QLatin1String("step") && argumentCount(1)) || (verb == QLatin1String("sim") && argumentCount(2))
        || (verb == QLatin1String("offline") && argumentCount(2)) || (verb == QLatin1String("battery") && argumentCount(2))
        || (verb == QLatin1String("strap") && argumentCount(2))) {
        const QString imei = words.at(1);
        if (!knownWatch(imei))
            return failed(QStringLiteral("no watch ") + imei);
        if (verb == QLatin1String("step")) {
            events.step(imei);
        } else if (verb == QLatin1String("battery")) {
            bool number = false;
            // toInt() reports 0 for text that is not a number, which would pass as an empty
            // battery, so the flag is tested along with the range. Both 0 and 100 are accepted.
            const int percent = words.at(2).toInt(&number);
            if (!number || percent < 0 || percent > 100)
                return failed(QStringLiteral("a battery is a percent from 0 to 100"));
            events.reportBattery(imei, percent);
        } else if (verb == QLatin1String("strap")) {
            const auto on = onOff(words.at(2));
            if (!on)
                return failed(QStringLiteral("strap takes off or on"));
            // The event takes the opposite sense of the typed word: "strap <imei> off" passes
            // true, "on" passes false.
            events.reportStrap(imei, !*on);
        } else if (verb == QLatin1String("sim")) {
            const QString number = words.at(2);
            // The number stays text, so leading zeros survive and 20 digits, more than a 64-bit
            // integer can hold in general, are no problem. It cannot be empty, as words never are.
            if (number.size() > 20 || !std::all_of(number.cbegin(), number.cend(), [](QChar c) { return c.isDigit(); }))
                return failed(QStringLiteral("a SIM number is up to 20 digits"));
            events.changeSim(imei, number);
        } else {
            const auto on = onOff(words.at(2));
            if (!on)
                return failed(QStringLiteral("offline takes on or off"));
            events.setOffline(imei, *on);
        }
        return {kControlOk};
    }
    if (verb == QLatin1String("sos") && argumentCount(1)) {
        if (!knownWatch(words.at(1)))
            return failed(QStringLiteral("no watch ") + words.at(1));
        events.pressSos(words.at(1));
        return {kControlOk};
    }
    if (verb == QLatin1String("move") && (argumentCount(2) || argumentCount(3))) {
        if (!knownWatch(words.at(1)))
            return failed(QStringLiteral("no watch ") + words.at(1));
        // The argument count decides the reading: two words after the watch are a latitude and a
        // longitude, one word is the name of a saved place. Both helpers return the same pair
        // type, so one test covers a bad number, a value out of range and an unknown name.
        const auto position = argumentCount(3) ? coordinates(words.at(2), words.at(3)) : savedPlace(words.at(1), words.at(2));
        if (!position)
            return failed(QStringLiteral("move takes a saved place of the watch or a latitude and a longitude"));
        events.moveTo(words.at(1), position->first, position->second);
        return {kControlOk};
    }
    if (verb == QLatin1String("firmware") && argumentCount(2)) {
        // A copy is changed and stored back whole, so the other product fields keep their values.
        // The empty map is the test for an unknown watch here; it must come before the insert,
        // which would make the map non-empty.
        QVariantMap product = world.product(words.at(1));
        if (product.isEmpty())
            return failed(QStringLiteral("no watch ") + words.at(1));
        product.insert(QStringLiteral("fVer"), words.at(2));
        mServer.world().setProduct(words.at(1), product);
        return {kControlOk};
    }
    if ((verb == QLatin1String("remove") || verb == QLatin1String("admin")) && argumentCount(2)) {
        // The event itself reports whether the guardian has the watch, so one message serves both
        // verbs and covers an unknown guardian as well as an unknown watch.
        const bool done = verb == QLatin1String("remove") ? events.removeMember(words.at(1), words.at(2))
                                                          : events.makeAdministrator(words.at(1), words.at(2));
        return done ? QStringList{kControlOk}
                    : failed(QStringLiteral("guardian %1 has no watch %2").arg(words.at(1), words.at(2)));
    }
    if (verb == QLatin1String("switch") && argumentCount(2)) {
        const auto on = onOff(words.at(2));
        // "kickout" is missing from the table because it is a setting of the accounts, not a world
        // event, and so has its own test and its own call.
        const QHash<QString, DevServerWorldEvents::Event> switches{{"moving", DevServerWorldEvents::Event::Moving},
                                                                    {"fence", DevServerWorldEvents::Event::FenceAlarm},
                                                                    {"battery", DevServerWorldEvents::Event::BatteryFall}};
        // The name must be checked before the lookup below: value() on a missing key returns a
        // default Event, which would quietly switch something the user did not name.
        if (!on || (!switches.contains(words.at(1)) && words.at(1) != QLatin1String("kickout")))
            return failed(QStringLiteral("switch moving|fence|battery|kickout on|off"));
        if (words.at(1) == QLatin1String("kickout"))
            mSimulation.accounts().setKickOut(*on);
        else
            events.setEnabled(switches.value(words.at(1)), *on);
        return {kControlOk};
    }
    if (verb == QLatin1String("period") && argumentCount(1)) {
        bool ok = false;
        const qint64 ms = words.at(1).toLongLong(&ok);
        // The upper limit is 24 * 3600 * 1000 = 86400000 ms. The LL suffix makes the product
        // 64-bit, the same width as the parsed value. 0 is allowed and has its own meaning, given
        // in help().
        if (!ok || ms < 0 || ms > 24LL * 3600 * 1000)
            return failed(QStringLiteral("period takes milliseconds, 0 to one day"));
        events.setPeriodMs(ms);
        return {kControlOk};
    }
    if (verb == QLatin1String("tariffs") && argumentCount(1)) {
        bool ok = false;
        const qint64 ms = words.at(1).toLongLong(&ok);
        if (words.at(1) != QLatin1String("never") && (!ok || ms < 0 || ms > 24LL * 3600 * 1000))
            return failed(QStringLiteral("tariffs takes milliseconds, 0 to one day, or never"));
        // Past the check above, ok is false for "never" alone, since that word does not parse as a
        // number and other unparsable words were refused. So ok can choose between the delay and
        // kNever.
        mSimulation.settings().setTariffDelayMs(ok ? ms : DevServerSettingsWords::kNever);
        return {kControlOk};
    }
    if (verb == QLatin1String("insurance") && argumentCount(2) && words.at(1) == QLatin1String("approve")) {
        if (!mSimulation.insurance().approve(words.at(2)))
            return failed(QStringLiteral("watch %1 has no policy").arg(words.at(2)));
        return {kControlOk};
    }
    if (verb == QLatin1String("marks") && words.size() >= 2) {
        // "accept" must stand alone. "marks accept now" goes on to the next test and is refused
        // there, and so is "marks refuse" without a message.
        if (words.at(1) == QLatin1String("accept") && argumentCount(1)) {
            mSimulation.peoplePlaces().setMarkRefusal(QString());
            return {kControlOk};
        }
        if (words.at(1) != QLatin1String("refuse") || words.size() < 3)
            return failed(QStringLiteral("marks takes refuse <message> or accept"));
        // The message is the rest of the line as typed, spaces and all.
        mSimulation.peoplePlaces().setMarkRefusal(command.section(QLatin1Char(' '), 2, -1, QString::SectionSkipEmpty));
        return {kControlOk};
    }
    if (verb == QLatin1String("periods") && argumentCount(1)) {
        // "accept", or the status a refused period save answers with.
        const QString status = words.at(1);
        // No list of statuses is checked: a word other than "accept" is stored as typed and
        // becomes the answer, while "accept" clears the refusal with a null string.
        mSimulation.peoplePlaces().setPeriodRefusal(status == QLatin1String("accept") ? QString() : status);
        return {kControlOk};
    }
    if (verb == QLatin1String("emoticons") && argumentCount(1)) {
        static const QHash<QString, DevServerEmoticonPack::Answer> answers{
            {QStringLiteral("pack"), DevServerEmoticonPack::Answer::Pack},
            {QStringLiteral("refused"), DevServerEmoticonPack::Answer::Refused},
            {QStringLiteral("corrupt"), DevServerEmoticonPack::Answer::Corrupt},
            {QStringLiteral("escaping"), DevServerEmoticonPack::Answer::Escaping}};
        // As with the switches, the membership test guards value(), which would otherwise give a
        // default answer for a misspelt word.
        if (!answers.contains(words.at(1)))
            return failed(QStringLiteral("emoticons takes pack, refused, corrupt or escaping"));
        mSimulation.emoticons().setAnswer(answers.value(words.at(1)));
        return {kControlOk};
    }
    // Chat gets the whole command besides the split words, so it can still reach text with its
    // original spacing. The services below get only the words after the verb.
    if (verb == QLatin1String("chat"))
        return DevServerChatControl::execute(mSimulation.chat(), words.mid(1), command);
    // The service pointers are null until their setters are called, so each of these branches
    // tests its pointer before use and answers with an error line. The service then supplies the
    // complete answer, including its closing line.
    if (verb == QLatin1String("story")) {
        if (!mStory)
            return failed(QStringLiteral("no story service runs"));
        return mStory->execute(words.mid(1));
    }
    if (verb == QLatin1String("content")) {
        if (!mStoryContent)
            return failed(QStringLiteral("no story content host runs"));
        return mStoryContent->execute(words.mid(1));
    }
    // "audio" goes to the same object as "content", through a second entry point, so both verbs
    // depend on mStoryContent.
    if (verb == QLatin1String("audio")) {
        if (!mStoryContent)
            return failed(QStringLiteral("no story content host runs"));
        return mStoryContent->executeAudio(words.mid(1));
    }
    if (verb == QLatin1String("im")) {
        if (!mImCloud)
            return failed(QStringLiteral("no IM service runs"));
        return mImCloud->execute(words.mid(1));
    }
    if (verb == QLatin1String("rx27")) {
        if (!mSecondFamily)
            return failed(QStringLiteral("no second-family service runs"));
        return DevServerSecondFamilyControl::execute(*mSecondFamily, words.mid(1));
    }
    // Verbs that need nothing but a connection id share this table and the loop below. A new one
    // of that kind needs an entry here and a line in help(). "stall" stays outside because it
    // takes a further word.
    const QHash<QString, std::function<void(int)>> perConnection{
        {"drop", [this](int id) { mServer.dropConnection(id); }},
        {"garbage", [this](int id) { mServer.writeRawTo(id, kGarbage); }},
        {"split", [this](int id) { mServer.splitNextFrame(id); }},
        {"merge", [this](int id) { mServer.mergeNextFrames(id); }},
    };
    const bool stall = verb == QLatin1String("stall") && argumentCount(2);
    // "held" is handled before the on and off parsing, which would refuse it. It prints one line
    // per connection, such as "3: 512 bytes held", and then "ok".
    if (stall && words.at(2) == QLatin1String("held")) {
        QString error;
        const auto ids = connections(words.at(1), &error);
        if (!ids)
            return failed(error);
        QStringList lines;
        for (int id : *ids)
            lines << QStringLiteral("%1: %2 bytes held").arg(id).arg(mServer.unreadBytes(id));
        return lines << kControlOk;
    }
    if (stall || (perConnection.contains(verb) && argumentCount(1))) {
        // The table verbs have no such word, so they get a fixed true that passes the next check
        // and is not used afterwards. For "stall" the word is checked before the target, so a
        // wrong word is reported first.
        const auto on = stall ? onOff(words.at(2)) : std::optional<bool>(true);
        if (!on)
            return failed(QStringLiteral("stall takes on, off or held"));
        QString error;
        const auto ids = connections(words.at(1), &error);
        if (!ids)
            return failed(error);
        // The loop runs over the list resolved above, not over the server's live connections, so
        // "drop all" does not disturb its own iteration.
        for (int id : *ids) {
            if (stall)
                mServer.setConnectionStalled(id, *on);
            else
                perConnection.value(verb)(id);
        }
        return {kControlOk};
    }
    // The echoed verb is cut to 40 characters to keep the error line short however long the typed
    // word was.
    return failed(QStringLiteral("unknown command or wrong arguments: %1; try help").arg(verb.left(40)));
}

std::optional<std::pair<double, double>> DevServerControl::coordinates(const QString &latitude, const QString &longitude)
{
    bool latOk = false, lonOk = false;
    const double lat = latitude.toDouble(&latOk);
    const double lon = longitude.toDouble(&lonOk);
    if (!latOk || !lonOk || std::abs(lat) > 90 || std::abs(lon) > 180)
        return std::nullopt;
    return std::make_pair(lat, lon);
}

// The name must match exactly, including case, and the first match wins. A watch without a
// "places" list gives an empty loop and so no position.
std::optional<std::pair<double, double>> DevServerControl::savedPlace(const QString &imei, const QString &name) const
{
    for (const QVariant &item : mServer.world().description(imei).value(QStringLiteral("places")).toList()) {
        const QVariantMap place = item.toMap();
        if (place.value(QStringLiteral("name")).toString() == name)
            return std::make_pair(place.value(QStringLiteral("lat")).toDouble(), place.value(QStringLiteral("lon")).toDouble());
    }
    return std::nullopt;
}

QStringList DevServerControl::describeWorld() const
{
    const DevServerWorld &world = mServer.world();
    QStringList lines;
    // One line for each account. The "(member of ...)" part is left out when the list is empty,
    // and the connection count comes from the login sessions, so a guardian who is not logged in
    // shows 0.
    for (const DevServerWorld::Account &account : world.accounts())
        lines << QStringLiteral("guardian %1 (user %2): watches %3%4, %5 connection(s)")
                     .arg(account.loginName, account.userId, account.imeis.join(QLatin1Char(',')),
                          account.memberOf.isEmpty() ? QString() : QStringLiteral(" (member of ") + account.memberOf.join(QLatin1Char(',')) + QLatin1Char(')'))
                     .arg(mSimulation.accounts().connectionsOf(account.loginName).size());
    for (const QString &imei : world.imeis()) {
        const QVariantMap report = world.latestData(imei);
        // In "%6%%7" the middle percent sign is printed as it is: battery 80 on an offline watch
        // reads "battery 80% offline". Positions are fixed to six decimals, so they do not switch
        // to exponent form.
        lines << QStringLiteral("watch %1 %2 \"%3\" at %4,%5 battery %6%%7")
                     .arg(imei, world.product(imei).value("productId").toString(), world.wearer(imei).value("name").toString())
                     .arg(DevServerReport::latitude(report), 0, 'f', 6)
                     .arg(DevServerReport::longitude(report), 0, 'f', 6)
                     .arg(DevServerReport::battery(report))
                     .arg(mSimulation.events().isOffline(imei) ? QStringLiteral(" offline") : QString());
    }
    return lines;
}
