// Replies of the second family's service and of the picture upload service as the phone reads
// them. The first byte picks the reader: odd, the upload's reply; even, the service's reply forced
// into a call that a screen sent (so its alerts and toasts run), its half picking the operation
// whose typed result is read. The rest is the body.

#include "FuzzWorld.h"
#include "QZ_PortraitUpload.h"
#include "QZ_RX27AntiAddictionOps.h"
#include "QZ_RX27DeviceOps.h"
#include "QZ_RX27HabitOps.h"
#include "QZ_RX27MessageOps.h"
#include "QZ_RX27PlanOps.h"
#include "QZ_RX27RelationOps.h"
#include "QZ_RX27UsageOps.h"

#include <QEventLoop>

namespace {
template <typename Op>
void readAs(const QByteArray &body)
{
    QZ_RX27Call<Op> call(typename Op::Info{}, QZ_RX27Request::Feedback::Screen);
    call.forceResult(body);
    QEventLoop loop;
    QObject::connect(&call, &QZ_HttpJob::finished, &loop, &QEventLoop::quit);
    call.start();
    if (call.isRunning())
        loop.exec();
    call.message();
    call.result();
}
} // namespace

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
    switch ((data[0] / 2) % 10) {
    case 0: readAs<QZ_RX27Bind>(body); break;
    case 1: readAs<QZ_RX27ListBinds>(body); break;
    case 2: readAs<QZ_RX27QueryRelations>(body); break;
    case 3: readAs<QZ_RX27QueryMessages>(body); break;
    case 4: readAs<QZ_RX27QueryAntiAddiction>(body); break;
    case 5: readAs<QZ_RX27QueryHabits>(body); break;
    case 6: readAs<QZ_RX27AddCustomHabit>(body); break;
    case 7: readAs<QZ_RX27QueryWeekUsage>(body); break;
    case 8: readAs<QZ_RX27QueryDayRecords>(body); break;
    default: readAs<QZ_RX27QueryPlans>(body); break;
    }
    world->afterInput();
    return 0;
}
