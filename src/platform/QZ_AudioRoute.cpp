#include "QZ_AudioRoute.h"

namespace {
class NoRoute : public QZ_AudioRoute {
public:
    QList<QZ_AudioOutputPort> currentOutputs() const override { return {}; }
};

QZ_AudioRoute *gInstalled = nullptr;
} // namespace

QZ_AudioRoute &QZ_AudioRoute::instance()
{
    static NoRoute none;
    return gInstalled ? *gInstalled : none;
}

void QZ_AudioRoute::setInstance(QZ_AudioRoute *route)
{
    gInstalled = route;
}
