/*
 * Looks up a key's four integers by name in the deployment and lays them out as the 16 bytes that
 * the cipher takes.
 */
#include "KPTeaKeyGenerator.h"

#include "QZ_DeploymentConfig.h"

QByteArray KPTeaKeyGenerator::keyFromWords(const std::array<quint32, 4> &words)
{
    QByteArray key;
    key.reserve(16);
    // Shifts of 24, 16, 8 and 0 make the order independent of the host: 0x01020304 becomes the
    // bytes 01 02 03 04.
    for (const quint32 word : words)
        for (int shift = 24; shift >= 0; shift -= 8)
            key.append(char(quint8(word >> shift)));
    return key;
}

QByteArray KPTeaKeyGenerator::deploymentKey(const QString &name)
{
    const auto words = QZ_DeploymentConfig::shared().storyTeaKey(name);
    return words ? keyFromWords(*words) : QByteArray();
}

QByteArray KPTeaKeyGenerator::teaKeyOfStat()
{
    return deploymentKey(QStringLiteral("stat"));
}

QByteArray KPTeaKeyGenerator::teaKeyOfCID()
{
    return deploymentKey(QStringLiteral("cid"));
}

QByteArray KPTeaKeyGenerator::teaKeyOfUploadImage()
{
    return deploymentKey(QStringLiteral("uploadImage"));
}
