// The geocoding service's replies through the query's own reading: any bytes, as a search, a
// reverse lookup and a place lookup would read them. A reply never yields more places than the
// service is asked for.

#include "FuzzWorld.h"
#include "QZ_NominatimQuery.h"

#include <QCoreApplication>
#include <QGeoCoordinate>

#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static FuzzWorld *world = new FuzzWorld;
    if (size == 0)
        return 0;
    const QByteArray bytes = FuzzWorld::bytes(data + 1, size - 1);
    std::unique_ptr<QZ_NominatimQuery> query;
    switch (data[0] % 3) {
    case 0:
        query.reset(QZ_NominatimQuery::search(QStringLiteral("park"), data[0] & 0x80));
        break;
    case 1:
        query.reset(QZ_NominatimQuery::reverse(QGeoCoordinate(22.55, 114.05), 1000));
        break;
    default:
        query.reset(QZ_NominatimQuery::lookup(QStringLiteral("W2006")));
        break;
    }
    query->forceResult(bytes);
    query->start();
    QCoreApplication::sendPostedEvents(query.get());
    if (query->places().size() > QZ_NominatimQuery::kMaxPlaces)
        std::abort();
    world->afterInput();
    return 0;
}
