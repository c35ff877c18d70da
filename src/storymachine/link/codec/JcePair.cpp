/*
 * Turns a compact type descriptor into a tree of descriptions by recursive descent from the left,
 * and compares and prints such trees. The first character picks the form: a single kind, a list,
 * or a map. Each nested descriptor is parsed by the same function, and the first failure is passed
 * up unchanged. Record names are accepted only if the class registry already knows them.
 */
#include "JcePair.h"

#include "JceClassRegistry.h"

namespace {
JceResult<JceDescription> analyze(QStringView text)
{
    if (text.isEmpty())
        return JceResult<JceDescription>::failure(QStringLiteral("an empty descriptor"));
    const QChar form = text.front();
    const QStringView rest = text.mid(1);
    if (form == u'O') {
        if (rest == u"string")
            return JceResult<JceDescription>::of({JceDescription::Text, {}, nullptr});
        if (rest == u"bytes")
            return JceResult<JceDescription>::of({JceDescription::Bytes, {}, nullptr});
        if (rest == u"number")
            return JceResult<JceDescription>::of({JceDescription::Number, {}, nullptr});
        // The three built-in kind names are matched first, so a record class with one of those
        // names could not be reached.
        if (!JceClassRegistry::isRegistered(rest.toString()))
            return JceResult<JceDescription>::failure(QStringLiteral("no record class named %1").arg(rest));
        return JceResult<JceDescription>::of(JceDescription::record(rest.toString()));
    }
    if (form == u'V') {
        const JceResult<JceDescription> element = analyze(rest);
        if (!element.ok())
            return element;
        // The missing key is what marks the pair as a list.
        return JceResult<JceDescription>::of(JceDescription::ofPair(JcePair::pairWithValueForKey(*element, std::nullopt)));
    }
    if (form == u'M') {
        bool digits = false;
        // For M07OstringOnumber the key length is 7, so the key is Ostring and the value is the
        // remaining Onumber. toInt accepts a sign, hence the test for a negative length. A zero
        // length or nothing after the key passes here and fails in analyze as an empty descriptor.
        const int keyLength = rest.left(2).toInt(&digits);
        if (rest.size() < 2 || !digits || keyLength < 0 || keyLength > rest.size() - 2)
            return JceResult<JceDescription>::failure(QStringLiteral("a map descriptor without its key length: %1").arg(text));
        const JceResult<JceDescription> key = analyze(rest.mid(2, keyLength));
        if (!key.ok())
            return key;
        const JceResult<JceDescription> value = analyze(rest.mid(2 + keyLength));
        if (!value.ok())
            return value;
        return JceResult<JceDescription>::of(JceDescription::ofPair(JcePair::pairWithValueForKey(*value, *key)));
    }
    return JceResult<JceDescription>::failure(QStringLiteral("a descriptor beginning with %1").arg(form));
}
} // namespace

JceDescription JceDescription::ofPair(const JcePair &pair)
{
    // JcePair holds descriptions by value, so a description can refer to a pair only through a
    // pointer. The pair is copied once and then shared, as const, by copies of the description.
    return {Pair, {}, std::make_shared<const JcePair>(pair)};
}

QString JceDescription::kindName() const
{
    switch (kind) {
    case Number: return QStringLiteral("number");
    case Text: return QStringLiteral("string");
    case Bytes: return QStringLiteral("bytes");
    case Record: return className;
    // Recurses for nested containers: a list of number lists prints as <(none), <(none), number>>.
    case Pair: return pair->description();
    }
    return {};
}

bool JceDescription::operator==(const JceDescription &other) const
{
    if (kind != other.kind || className != other.className)
        return false;
    // Compares the pairs by content, so two separate parses of one descriptor are equal. A
    // description of kind Pair must hold a non-null pair.
    return kind != Pair || *pair == *other.pair;
}

QString JcePair::description() const
{
    return QStringLiteral("<%1, %2>").arg(m_key ? m_key->kindName() : QStringLiteral("(none)"), m_value.kindName());
}

JceResult<JceDescription> JcePair::analyzeExtStr(const QString &descriptor)
{
    // Also bounds the recursion, since each level of analyze consumes at least one character.
    if (descriptor.size() > maxDescriptorLength)
        return JceResult<JceDescription>::failure(QStringLiteral("a descriptor of %1 characters").arg(descriptor.size()));
    return analyze(descriptor);
}

JceResult<JcePair> JcePair::pairFromExtStr(const QString &descriptor)
{
    const JceResult<JceDescription> described = analyzeExtStr(descriptor);
    if (!described.ok())
        return JceResult<JcePair>::failure(described.error);
    // A well-formed descriptor such as Ostring still fails here, because it has no element to
    // describe.
    if (described->kind != JceDescription::Pair)
        return JceResult<JcePair>::failure(QStringLiteral("%1 describes no list or map").arg(descriptor));
    return JceResult<JcePair>::of(*described->pair);
}
