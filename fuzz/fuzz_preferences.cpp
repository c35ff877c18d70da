// The preferences file as the store reads it back: every key it holds, through each reading the
// application uses (text, switch, number, record). Values QSettings keeps as "@Variant(...)" blobs
// are left out: Qt's QDataStream reserves what their counts declare before reading, so a forged
// count stalls the reader on a huge allocation. The file is the application's own, written only by
// the store, so such a blob never comes from outside.

#include "FuzzWorld.h"

#include <QFile>
#include <QSettings>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static FuzzWorld *world = new FuzzWorld;
    const QByteArray bytes = FuzzWorld::bytes(data, size);
    if (bytes.contains("@Variant("))
        return 0;
    const QString path = world->dir.filePath(QStringLiteral("fuzzed.ini"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(bytes);
    file.close();
    QZ_Preferences::useFile(path);
    QZ_Preferences &store = QZ_Preferences::standard();
    for (const QString &key : QSettings(path, QSettings::IniFormat).allKeys()) {
        store.value(key);
        store.stringValue(key);
        store.boolValue(key);
        store.intValue(key);
        store.mapValue(key);
    }
    return 0;
}
