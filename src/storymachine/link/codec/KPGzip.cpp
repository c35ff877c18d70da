/*
 * Compresses to gzip and inflates it again through zlib, in memory or from file to file. run and
 * runFiles each set up a z_stream and pass two callbacks, one that supplies input and one that
 * takes output; pump moves data between them until the stream ends or a step fails. The size limit
 * lives in the output callback, so a small input that inflates enormously is stopped while it
 * runs.
 */
#include "KPGzip.h"

#include <QFile>

#include <limits>
#include <optional>

#include <zlib.h>

namespace {
// Adding 16 to the window bits makes zlib write a gzip header and trailer; adding 32 makes it
// detect gzip or zlib format when inflating.
constexpr int kGzipWindowBits = 15 + 16;
constexpr int kAutoHeaderWindowBits = 15 + 32;
constexpr int kMemLevel = 8;
constexpr qsizetype kChunk = 64 * 1024;

// Lets a caller record the reason and return false in one statement; error may be null.
bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

// Feeds input chunks from next() (an empty chunk: no more) through the stream, deflating or
// inflating, and hands every output chunk to sink(). False on a stream error, a stream cut short,
// or when sink() refuses; *ended tells whether the stream's end was reached.
template <typename Next, typename Sink>
bool pump(z_stream &stream, bool deflating, Next next, Sink sink, bool *ended)
{
    QByteArray out(kChunk, Qt::Uninitialized);
    QByteArray in;
    bool inputDone = false;
    *ended = false;
    while (!*ended) {
        // Input is replaced only when zlib has used all of it, since next_in points into the
        // current chunk.
        if (stream.avail_in == 0 && !inputDone) {
            // No value means the source failed, whereas an empty chunk is its normal end.
            std::optional<QByteArray> chunk = next();
            if (!chunk)
                return false;
            in = *chunk;
            inputDone = in.isEmpty();
            stream.next_in = reinterpret_cast<Bytef *>(in.data());
            stream.avail_in = uInt(in.size());
        }
        stream.next_out = reinterpret_cast<Bytef *>(out.data());
        stream.avail_out = uInt(out.size());
        // Z_FINISH tells deflate that no input will follow; the call repeats with emptied output
        // space until the stream's end is reported.
        const int result = deflating ? deflate(&stream, inputDone ? Z_FINISH : Z_NO_FLUSH) : inflate(&stream, Z_NO_FLUSH);
        if (result == Z_STREAM_END)
            *ended = true;
        else if (result == Z_BUF_ERROR && (inputDone || stream.avail_in != 0))
            return false; // no progress possible: the stream was cut short
        else if (result != Z_OK && result != Z_BUF_ERROR)
            return false;
        // Runs in the ending round too, because the last bytes are still in out. The buffer size
        // less the room left is what was produced: 65536 less 65000 gives 536 bytes.
        if (!sink(out.constData(), qsizetype(out.size()) - stream.avail_out))
            return false;
    }
    return true;
}

std::optional<QByteArray> run(const QByteArray &input, bool deflating, qint64 maxBytes)
{
    z_stream stream{};
    const int init = deflating ? deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits, kMemLevel,
                                              Z_DEFAULT_STRATEGY)
                               : inflateInit2(&stream, kAutoHeaderWindowBits);
    if (init != Z_OK)
        return std::nullopt;
    bool given = false;
    QByteArray output;
    bool ended = false;
    const bool ok = pump(
        stream, deflating,
        [&]() -> std::optional<QByteArray> {
            // The whole input is one chunk, so the second call reports the end.
            if (given)
                return QByteArray();
            given = true;
            return input;
        },
        [&](const char *data, qsizetype size) {
            // Tested before appending, so output never grows past maxBytes, and a refusal makes
            // run return nothing instead of a partial result.
            if (output.size() + size > maxBytes)
                return false;
            output.append(data, size);
            return true;
        },
        &ended);
    // Needed on success and failure alike, because it frees the state zlib allocated at the start.
    deflating ? deflateEnd(&stream) : inflateEnd(&stream);
    if (!ok || !ended)
        return std::nullopt;
    return output;
}

bool runFiles(const QString &from, const QString &to, bool deflating, qint64 maxBytes, QString *error)
{
    QFile in(from);
    QFile out(to);
    // The source is opened first, so an unreadable one leaves an existing target untouched.
    if (!in.open(QIODevice::ReadOnly))
        return fail(error, QStringLiteral("cannot read %1").arg(from));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail(error, QStringLiteral("cannot write %1").arg(to));
    z_stream stream{};
    const int init = deflating ? deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits, kMemLevel,
                                              Z_DEFAULT_STRATEGY)
                               : inflateInit2(&stream, kAutoHeaderWindowBits);
    if (init != Z_OK)
        return fail(error, QStringLiteral("zlib did not start"));
    qint64 written = 0;
    bool ended = false;
    const bool ok = pump(
        stream, deflating,
        [&]() -> std::optional<QByteArray> {
            QByteArray chunk = in.read(kChunk);
            // An empty read can mean the end or an error, so the error state tells them apart.
            if (in.error() != QFileDevice::NoError)
                return std::nullopt;
            return chunk;
        },
        [&](const char *data, qsizetype size) {
            // The refused chunk is counted too, which leaves written above maxBytes and lets the
            // message below name the limit as the cause.
            written += size;
            return written <= maxBytes && out.write(data, size) == size;
        },
        &ended);
    deflating ? deflateEnd(&stream) : inflateEnd(&stream);
    if (!ok || !ended)
        return fail(error, written > maxBytes ? QStringLiteral("inflates beyond %1 bytes").arg(maxBytes)
                                              : QStringLiteral("damaged or cut gzip stream"));
    return true;
}
} // namespace

std::optional<QByteArray> KPGzip::compress(const QByteArray &plain)
{
    // Compression has no size limit of its own, hence the largest qint64.
    return run(plain, true, std::numeric_limits<qint64>::max());
}

std::optional<QByteArray> KPGzip::inflate(const QByteArray &compressed, qint64 maxBytes)
{
    return run(compressed, false, maxBytes);
}

bool KPGzip::compressFile(const QString &from, const QString &to, QString *error)
{
    return runFiles(from, to, true, std::numeric_limits<qint64>::max(), error);
}

bool KPGzip::inflateFile(const QString &from, const QString &to, qint64 maxBytes, QString *error)
{
    return runFiles(from, to, false, maxBytes, error);
}
