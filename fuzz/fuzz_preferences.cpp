// The preferences file as the store reads it back: every key it holds, through each reading the
// application uses (text, switch, number, record).

#include "FuzzWorld.h"

#include <QFile>
#include <QSettings>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static FuzzWorld *world = new FuzzWorld;
    const QString path = world->dir.filePath(QStringLiteral("fuzzed.ini"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(FuzzWorld::bytes(data, size));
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
