#include "DevServerEmoticonPack.h"

#include "DevServer.h"
#include "DevServerFrame.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QTemporaryFile>

#include <minizip/zip.h>

#include <sys/stat.h>

namespace {
const QStringList kEmoticons{QStringLiteral("smile"), QStringLiteral("cry"), QStringLiteral("love")};

// A one-colour 1×1 GIF: Qt writes no GIF, and the watch only needs a valid one.
QByteArray gifOfColour(quint8 red, quint8 green, quint8 blue)
{
    QByteArray gif("GIF89a\x01\x00\x01\x00\x80\x00\x00", 13);
    gif += char(red);
    gif += char(green);
    gif += char(blue);
    gif += QByteArray("\x00\x00\x00\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3b", 19); // black second colour, one pixel
    return gif;
}

QByteArray pngOfColour(const QColor &colour)
{
    QImage image(48, 48, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colour);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(4, 4, 40, 40);
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}
} // namespace

DevServerEmoticonPack::DevServerEmoticonPack(DevServer &server)
{
    server.on(QStringLiteral("GET_ALL_EMOTICON"),
              [this](const DevServerFrame &frame) { return QByteArrayList{reply(mAnswer, frame.field(1).toUtf8())}; });
}

QList<QPair<QString, QByteArray>> DevServerEmoticonPack::packEntries()
{
    QList<QPair<QString, QByteArray>> entries;
    const QList<QColor> colours{QColor(0xf5, 0xb0, 0x29), QColor(0x4a, 0x90, 0xe2), QColor(0xe2, 0x4a, 0x6a)};
    for (int i = 0; i < kEmoticons.size(); ++i) {
        const QColor &c = colours[i];
        for (const char *folder : {"upload_files/tracker/", "upload_files/mobile/"}) {
            entries.append({QLatin1String(folder) + kEmoticons[i] + QStringLiteral(".png"), pngOfColour(c)});
            entries.append({QLatin1String(folder) + kEmoticons[i] + QStringLiteral(".gif"),
                            gifOfColour(quint8(c.red()), quint8(c.green()), quint8(c.blue()))});
        }
    }
    return entries;
}

QByteArray DevServerEmoticonPack::zip(const QList<QPair<QString, QByteArray>> &entries)
{
    QTemporaryFile file;
    if (!file.open())
        return {};
    file.close();
    zipFile archive = zipOpen64(QFile::encodeName(file.fileName()).constData(), APPEND_STATUS_CREATE);
    if (!archive)
        return {};
    for (const auto &[name, bytes] : entries) {
        zip_fileinfo info{};
        const bool link = bytes.startsWith("->");
        info.external_fa = uLong((link ? (S_IFLNK | 0777) : (S_IFREG | 0644))) << 16;
        const QByteArray content = link ? bytes.mid(2) : bytes;
        zipOpenNewFileInZip64(archive, name.toUtf8().constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                              Z_DEFAULT_COMPRESSION, 0);
        zipWriteInFileInZip(archive, content.constData(), unsigned(content.size()));
        zipCloseFileInZip(archive);
    }
    zipClose(archive, nullptr);
    QFile readBack(file.fileName());
    return readBack.open(QIODevice::ReadOnly) ? readBack.readAll() : QByteArray();
}

QByteArray DevServerEmoticonPack::reply(Answer answer, const QByteArray &echo)
{
    const QByteArray head = "R_GET_ALL_EMOTICON&";
    switch (answer) {
    case Answer::Refused:
        return head + "1&" + echo + '&' + QByteArray(kRefusal) + '&';
    case Answer::Corrupt:
        return head + "0&" + echo + '&' + kVersion + "&PK\x03\x04 not a zip & more";
    case Answer::Escaping:
        return head + "0&" + echo + '&' + kVersion + '&'
               + zip({{QStringLiteral("upload_files/tracker/../../escaped.png"), pngOfColour(Qt::red)},
                      {QStringLiteral("upload_files/tracker/ok.png"), pngOfColour(Qt::green)}});
    case Answer::Pack:
        break;
    }
    return head + "0&" + echo + '&' + kVersion + '&' + zip(packEntries());
}
