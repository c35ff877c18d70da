#pragma once

#include <QString>

// The chat's folders inside the documents folder, each path ending in "/" and created when
// missing: voice recordings, pictures (photos and received emoticons) and emoticon packs. Both the
// data facade and the stored messages find their files here.
namespace QZ_ChatFolders {
QString voice();
QString photo();
QString emoticon();
} // namespace QZ_ChatFolders
