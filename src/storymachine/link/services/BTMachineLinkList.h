#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

// The device-name list as the content host writes it: a JSON object whose "stamp" versions the
// tip packs, "deviceNames" the toy names the link accepts, and four pack addresses. A text that
// does not parse is an empty list: stamp 0, no entries, never valid.
class BTMachineLinkList {
public:
    static constexpr int kValidEntries = 6;
    static constexpr qint64 kMaxBytes = 1024 * 1024;

    static BTMachineLinkList parse(const QByteArray &text);

    qint64 stamp() const;
    // Valid only with exactly six entries, whatever their keys.
    bool isValid() const { return mList.size() == kValidEntries; }
    QStringList deviceNames() const;
    // A pack's address ("sleepStory", "commonTip", "radishTip", "klutzTip"): only an http(s)
    // address with a host; empty otherwise.
    QString packUrl(const QString &key) const;

private:
    QJsonObject mList;
};
