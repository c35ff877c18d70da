#pragma once

#include <QByteArray>
#include <QString>

#include <array>

// The story cloud's TEA keys, built on each call from the deployment's four integers per key
// (each integer's bytes most significant first). The values are deployment data, never compiled
// in, and never logged; an empty key when the deployment names none.
class KPTeaKeyGenerator {
public:
    static QByteArray teaKeyOfStat();
    static QByteArray teaKeyOfCID();
    static QByteArray teaKeyOfUploadImage();

    static QByteArray keyFromWords(const std::array<quint32, 4> &words);

private:
    static QByteArray deploymentKey(const QString &name);
};
