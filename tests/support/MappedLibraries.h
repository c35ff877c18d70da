#pragma once

#include <QByteArray>
#include <QFile>

// Whether a shared library whose file name holds the given text is mapped into this process: how
// the tests see that start-up did not load a library meant to come on first use.
inline bool isLibraryMapped(const QByteArray &name)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}
