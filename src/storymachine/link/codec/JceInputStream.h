#pragma once

#include "JceNumber.h"
#include "JceStream.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <limits>
#include <optional>

class JceObject;

// Size: large because the format has fourteen field types (integers of four widths, two floats, two strings,
// maps, lists, structs, zero, bytes); each read is a few lines with its bounds checks.
// Reads JCE fields from bytes it borrows: the caller keeps them alive and unchanged while the
// reader lives. A field is found only when it is the very next one; every count and length is
// checked against the bytes left before anything is reserved or copied.
class JceInputStream : public JceStream {
public:
    // Nested records deeper than this are refused rather than recursed into.
    static constexpr int maxDepth = 64;

    JceInputStream(const char *buffer, qint64 length);
    static JceInputStream streamWithData(const QByteArray &bytes) { return {bytes.constData(), bytes.size()}; }
    static JceInputStream streamWithBuffer(const char *buffer, qint64 length) { return {buffer, length}; }

    QByteArray data() const { return QByteArray(m_bytes, m_streamSize); }
    qint64 bytesLeft() const { return qint64(m_streamSize) - m_cursor; }
    int headType() const { return m_headType; }
    int headTag() const { return m_headTag; }

    bool peakHead();
    bool readHead();
    qint8 readInt1();
    qint16 readInt2();
    qint32 readInt4();
    qint64 readInt8();
    float readFloat();
    double readDouble();

    // Four raw bytes as a big-endian number, no head: a packet's length prefix.
    qint32 readPrefixInt4();

    qint64 readInt(int tag);
    float readFloat(int tag);
    double readDouble(int tag);
    std::optional<JceNumber> readNumber(int tag, bool required);
    std::optional<QString> readString(int tag, bool required);
    std::optional<QByteArray> readData(int tag, bool required);
    // Reads a record field into `into` (a record fresh from its constructor) and skips whatever
    // it left unread up to its end. False when the field is absent.
    bool readObject(JceObject &into, int tag, bool required);

    // At most atMost elements are kept; the rest are skipped, read no further than their bounds.
    template <typename T>
    std::optional<QList<T>> readArray(int tag, bool required, qint64 atMost = std::numeric_limits<qint64>::max());
    template <typename K, typename V>
    std::optional<QMap<K, V>> readDictionary(int tag, bool required);
    // Any value the codec knows, by its C++ type; false when the field is absent.
    template <typename T>
    bool readAnything(T &into, int tag, bool required);

    // For the templates: whether the wanted field is next (a failure when it is not and it is
    // required), then its head read and its type checked.
    bool fieldAhead(int tag, bool required);
    void readHeadOfType(int type, const char *what);
    // The count of a list or map whose elements take at least `bytesPerElement` bytes each.
    qint64 readCount(qint64 bytesPerElement);
    void skipToStructEnd();
    // The next field whole: a record to its end, a list's or map's entries one by one.
    void skipField();

protected:
    const char *streamBytes() const override { return m_bytes; }
    qint32 meaningfulEnd() const override { return m_streamSize; }

private:
    void need(qint64 n, const char *what) const;
    void skip(qint64 n, const char *what);
    qint64 readIntegerPayload(int tag);
    // The value after the head just read.
    void skipValue();

    const char *m_bytes;
    int m_headType = 14;
    int m_headTag = 0;
    int m_depth = 0;
};
