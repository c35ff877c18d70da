#pragma once

#include <QImage>
#include <QString>

// Pictures of the chat's folders read for display: a file larger than a web picture may be, or
// one that does not decode within the decoder's bounds, gives a null image.
namespace QZ_ChatPicture {
QImage read(const QString &path);
}
