/*
 * Resolves the sound library's entries by name through QZ_ModuleLibrary; callers must be ready for
 * a null pointer.
 */
#include "QZ_SoundLibrary.h"

#include "QZ_ModuleLibrary.h"

#include <QDebug>

namespace {
const QString kLibraryName = QStringLiteral("qz_soundeffect");
} // namespace

QFunctionPointer QZ_SoundLibrary::resolve(const char *entryName)
{
    const QFunctionPointer entry =
        QZ_ModuleLibrary::resolve(kLibraryName, QStringLiteral(QZ_SOUNDEFFECT_BUILD_PATH), entryName);
    // A missing library is reported once, not with every alert.
    static bool warned = false;
    if (!entry && !warned)
        qWarning() << "sounds cannot be played or recorded without the sound library";
    // Stays set after the first failure, whichever entry it was, so later misses return nullptr
    // silently.
    warned = warned || !entry;
    return entry;
}

bool QZ_SoundLibrary::isLoaded()
{
    return QZ_ModuleLibrary::isLoaded(kLibraryName);
}
