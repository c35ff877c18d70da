#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// Reading the account service's form posts and writing its JSON answers, shared by the
// simulated account flows.
namespace DevServerFormFields {
using Fields = QList<QPair<QString, QString>>;

// {"ret", "msg"} and the extra members, compact.
QByteArray json(int ret, const QString &msg, const QJsonObject &extra = {});
QStringList namesOf(const Fields &fields);
// The first field of the name; empty when there is none.
QString valueOf(const Fields &fields, const QString &name);
// The "info" record repeats the named plain fields: each pair is {info key, field name}.
bool infoRepeats(const Fields &fields, const QList<QPair<QString, QString>> &pairs);
// The info record's value of the key as text; empty when it is missing or not text.
QString infoText(const Fields &fields, const QString &key);
// Exactly 11 ASCII digits.
bool isPhone(const QString &text);
} // namespace DevServerFormFields
