/*
 * Holds one process-wide route pointer and, while it is null, answers with a fallback object whose
 * output list is empty.
 */
#include "QZ_AudioRoute.h"

namespace {
class NoRoute : public QZ_AudioRoute {
public:
    QList<QZ_AudioOutputPort> currentOutputs() const override { return {}; }
};

QZ_AudioRoute *gInstalledRoute = nullptr;
} // namespace

QZ_AudioRoute &QZ_AudioRoute::instance()
{
    static NoRoute none;
    return gInstalledRoute ? *gInstalledRoute : none;
}

void QZ_AudioRoute::setInstance(QZ_AudioRoute *route)
{
    gInstalledRoute = route;
}
