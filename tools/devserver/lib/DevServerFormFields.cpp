/*
 * Stateless helpers that look up form fields by name in the order posted and treat the "info"
 * field as a JSON object. Bad or missing input reads as empty text instead of an error.
 */
#include "DevServerFormFields.h"

#include <QJsonDocument>
#include <QRegularExpression>

namespace DevServerFormFields {
QByteArray json(int ret, const QString &msg, const QJsonObject &extra)
{
    // Extra members go in first, so ret and msg win over members of the same name.
    QJsonObject object = extra;
    object.insert(QStringLiteral("ret"), ret);
    object.insert(QStringLiteral("msg"), msg);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QStringList namesOf(const Fields &fields)
{
    QStringList names;
    for (const auto &field : fields)
        names.append(field.first);
    return names;
}

QString valueOf(const Fields &fields, const QString &name)
{
    for (const auto &[key, value] : fields) {
        if (key == name)
            return value;
    }
    return QString();
}

QString infoText(const Fields &fields, const QString &key)
{
    return QJsonDocument::fromJson(valueOf(fields, QStringLiteral("info")).toUtf8()).object().value(key).toString();
}

bool infoRepeats(const Fields &fields, const QList<QPair<QString, QString>> &pairs)
{
    const QJsonObject info = QJsonDocument::fromJson(valueOf(fields, QStringLiteral("info")).toUtf8()).object();
    for (const auto &[infoKey, fieldName] : pairs) {
        // A number in info reads as empty text, so 5 does not match a field "5", whereas a pair
        // missing on both sides matches.
        if (info.value(infoKey).toString() != valueOf(fields, fieldName))
            return false;
    }
    return true;
}

bool isPhone(const QString &text)
{
    // Unlike "$", "\z" also refuses a newline after the eleventh digit.
    static const QRegularExpression phone(QStringLiteral("\\A[0-9]{11}\\z"));
    return phone.match(text).hasMatch();
}
} // namespace DevServerFormFields
