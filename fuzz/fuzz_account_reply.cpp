// Replies of the account service as the account request reads them: the body is forced into a
// request, which applies the common reply rule (key renewal, refusal alerts) and finishes.

#include "FuzzWorld.h"
#include "QZ_AccountOperation.h"
#include "QZ_AccountRequest.h"
#include "QZ_GlobalData.h"

#include <QEventLoop>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static FuzzWorld *world = new FuzzWorld;
    QZ_AccountRequest request(QZ_AccountOperation::memberInfo());
    request.forceResult(FuzzWorld::bytes(data, size));
    QEventLoop loop;
    QObject::connect(&request, &QZ_HttpJob::finished, &loop, &QEventLoop::quit);
    request.start();
    if (request.isRunning())
        loop.exec();
    request.message();
    request.successText();
    request.data();
    world->afterInput();
    return 0;
}
