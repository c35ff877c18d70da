// Every reply and push decoder of the command table, pure as it is: an input that starts with a
// registered word and "&" goes to that word's decoder whole (the seeds are real frames); any other
// input picks a decoder by its first byte and follows that word as its payload.

#include "FuzzWorld.h"
#include "QZ_SocketCommandRegistry.h"
#include "QZ_SocketCommandTable.h"

#include <QStringDecoder>

namespace {
struct Harness {
    FuzzWorld world;
    QZ_SocketCommandTable table;
    QStringList textWords;
    QStringList binaryWords;

    Harness()
    {
        QZ_SocketCommandRegistry::registerAll(table);
        textWords = table.words();
        binaryWords = table.binaryWords();
    }
};

QString utf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    return decoder.decode(bytes);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static Harness *harness = new Harness;
    if (size == 0)
        return 0;
    const QByteArray input = FuzzWorld::bytes(data, size);
    const QByteArray word = input.left(input.indexOf('&'));
    if (!word.isEmpty() && harness->table.decoder(QString::fromLatin1(word))) {
        harness->table.decoder(QString::fromLatin1(word))(utf8(input));
        return 0;
    }
    if (!word.isEmpty() && harness->table.binaryDecoder(QString::fromLatin1(word))) {
        harness->table.binaryDecoder(QString::fromLatin1(word))(input);
        return 0;
    }
    const qsizetype all = harness->textWords.size() + harness->binaryWords.size();
    const qsizetype pick = data[0] % all;
    const QByteArray rest = input.mid(1);
    if (pick < harness->textWords.size()) {
        const QString &chosen = harness->textWords.at(pick);
        harness->table.decoder(chosen)(chosen + QLatin1Char('&') + utf8(rest));
    } else {
        const QString &chosen = harness->binaryWords.at(pick - harness->textWords.size());
        harness->table.binaryDecoder(chosen)(chosen.toLatin1() + '&' + rest);
    }
    return 0;
}
