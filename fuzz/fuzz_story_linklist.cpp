// The content host's device-name list as the download manager and the link read it: its stamp,
// its validity, the accepted names and the pack addresses, which are only ever web addresses.

#include "BTMachineLinkList.h"

#include <QByteArray>
#include <QUrl>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const BTMachineLinkList list = BTMachineLinkList::parse(bytes);
    list.stamp();
    list.isValid();
    list.deviceNames();
    for (const char *key : {"sleepStory", "commonTip", "radishTip", "klutzTip"}) {
        const QString url = list.packUrl(QString::fromLatin1(key));
        const QString scheme = QUrl(url).scheme();
        if (!url.isEmpty() && scheme != QLatin1String("https") && scheme != QLatin1String("http"))
            __builtin_trap(); // a pack is fetched from a web address only
    }
    return 0;
}
