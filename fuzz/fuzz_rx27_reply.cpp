// Replies of the second family's service and of the picture upload service as the phone reads
// them. The first byte picks the reader: even, the service's envelope (forced into a request that
// a screen sent, so its alerts and toasts run); odd, the upload's reply. The rest is the body.

#include "FuzzWorld.h"
#include "QZ_PortraitUpload.h"
#include "QZ_RX27Request.h"

#include <QEventLoop>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static FuzzWorld *world = new FuzzWorld;
    if (size == 0)
        return 0;
    const QByteArray body = FuzzWorld::bytes(data + 1, size - 1);
    if (data[0] % 2 == 1) {
        QZ_PortraitUpload::masterOf(body);
        return 0;
    }
    QZ_RX27Request request(QZ_RX27Operation::Bind, {{"imei", "868000000000041"}}, QZ_RX27Request::Feedback::Screen);
    request.forceResult(body);
    QEventLoop loop;
    QObject::connect(&request, &QZ_HttpJob::finished, &loop, &QEventLoop::quit);
    request.start();
    if (request.isRunning())
        loop.exec();
    request.message();
    request.list();
    request.data();
    request.relation();
    world->afterInput();
    return 0;
}
