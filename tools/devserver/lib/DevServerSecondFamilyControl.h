#pragma once

#include <QString>
#include <QStringList>

class DevServerSecondFamily;

// The control channel's "rx27" commands (help() lists them): the second family's world changes
// as another guardian or a device would change it. Linux has no push service, so each command
// answers the pushes the change would send, one JSON line each ({"to": <member>, "payload": {...}}),
// for the caller to feed to the phone's push layer; "rx27 outbox" takes those a bind queued.
// Answers end with "ok" or "error: <why>", as every control command's.
namespace DevServerSecondFamilyControl {
QString help();
// The words after "rx27".
QStringList execute(DevServerSecondFamily &family, const QStringList &words);
} // namespace DevServerSecondFamilyControl
