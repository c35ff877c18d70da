/*
 * Registers one handler with the device server and builds its reply from the answer selected at
 * that moment, so a switch takes effect with the next request. The handler holds a pointer to this
 * object, which must therefore live as long as the server may call it. A normal reply draws the
 * faces, encodes them and zips them afresh.
 */
#include "DevServerEmoticonPack.h"

#include "DevServer.h"
#include "DevServerEmoticonFaces.h"
#include "DevServerFrame.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QTemporaryFile>

#include <minizip/zip.h>

#include <sys/stat.h>

namespace {
// A one-colour 1×1 GIF: Qt writes no GIF, and the watch only needs a valid one.
QByteArray gifOfColour(quint8 red, quint8 green, quint8 blue)
{
    // The length is given because the literal holds zero bytes, where a plain C string would end.
    QByteArray gif("GIF89a\x01\x00\x01\x00\x80\x00\x00", 13);
    gif += char(red);
    gif += char(green);
    gif += char(blue);
    gif += QByteArray("\x00\x00\x00\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3b", 19); // black second colour, one pixel
    return gif;
}

QByteArray pngOf(const QImage &image)
{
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
    for (const QString &name : DevServerEmoticonFaces::names()) {
        const QColor c = DevServerEmoticonFaces::colourOf(name);
        const QByteArray face = pngOf(DevServerEmoticonFaces::draw(name));
        // Both folders get the same picture bytes, so eight names make 32 entries.
        for (const char *folder : {"upload_files/tracker/", "upload_files/mobile/"}) {
            entries.append({QLatin1String(folder) + name + QStringLiteral(".png"), face});
            entries.append({QLatin1String(folder) + name + QStringLiteral(".gif"),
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
    // Closed so that minizip can open the file by its name; the object must stay in scope, as its
    // destructor removes the file.
    file.close();
    zipFile archive = zipOpen64(QFile::encodeName(file.fileName()).constData(), APPEND_STATUS_CREATE);
    if (!archive)
        return {};
    for (const auto &[name, bytes] : entries) {
        zip_fileinfo info{};
        const bool link = bytes.startsWith("->");
        // The upper 16 bits carry the Unix mode, which is what marks an entry as a link. Bytes
        // "->../x" become a link whose content, the target, is "../x".
        info.external_fa = uLong((link ? (S_IFLNK | 0777) : (S_IFREG | 0644))) << 16;
        const QByteArray content = link ? bytes.mid(2) : bytes;
        zipOpenNewFileInZip64(archive, name.toUtf8().constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                              Z_DEFAULT_COMPRESSION, 0);
        zipWriteInFileInZip(archive, content.constData(), unsigned(content.size()));
        zipCloseFileInZip(archive);
    }
    // Closing writes the archive's directory, so the file can be read back only after this.
    zipClose(archive, nullptr);
    QFile readBack(file.fileName());
    return readBack.open(QIODevice::ReadOnly) ? readBack.readAll() : QByteArray();
}

// The archive follows the fourth "&" as raw bytes and may hold further "&", so a reader must take
// it as the rest of the payload.
QByteArray DevServerEmoticonPack::reply(Answer answer, const QByteArray &echo)
{
    const QByteArray head = "R_GET_ALL_EMOTICON&";
    switch (answer) {
    case Answer::Refused:
        return head + "1&" + echo + '&' + QByteArray(kRefusal) + '&';
    case Answer::Corrupt:
        // Starts like a zip entry but holds none, and its own "&" shows up a reader that splits
        // the whole payload.
        return head + "0&" + echo + '&' + kVersion + "&PK\x03\x04 not a zip & more";
    case Answer::Escaping:
        // With its dots resolved the first name is "escaped.png", outside upload_files; the second
        // is an ordinary entry beside it.
        return head + "0&" + echo + '&' + kVersion + '&'
               + zip({{QStringLiteral("upload_files/tracker/../../escaped.png"), pngOf(DevServerEmoticonFaces::draw(QStringLiteral("angry")))},
                      {QStringLiteral("upload_files/tracker/ok.png"), pngOf(DevServerEmoticonFaces::draw(QStringLiteral("smile")))}});
    case Answer::Pack:
        break;
    }
    return head + "0&" + echo + '&' + kVersion + '&' + zip(packEntries());
}
