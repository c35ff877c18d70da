#pragma once

#include <QString>
#include <QStringList>

class DevServerChat;

// The control channel's "chat" commands (help() lists them): a watch sends a message, with a
// fault if asked; how the phone's messages are answered; the greeting after login. Answers end
// with "ok" or "error: <why>", as every control command's.
namespace DevServerChatControl {
QString help();
// The words after "chat"; the line as typed, for a refusal text with spaces.
QStringList execute(DevServerChat &chat, const QStringList &words, const QString &line);
} // namespace DevServerChatControl
