#pragma once

#include "JceNumber.h"
#include "JceStream.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QMap>
#include <QString>

class JceObject;

// Writes JCE fields into a buffer of its own that doubles when it fills. Lists, maps and the
// generic dispatch are templates over the value's C++ type, defined in JceWire.h.
class JceOutputStream : public JceStream {
public:
    JceOutputStream() : JceOutputStream(4096) {}
    explicit JceOutputStream(qint64 bufferSize);
    // A copy would share the buffer it writes into; a move keeps it.
    JceOutputStream(const JceOutputStream &) = delete;
    JceOutputStream &operator=(const JceOutputStream &) = delete;
    JceOutputStream(JceOutputStream &&) = default;
    JceOutputStream &operator=(JceOutputStream &&) = default;

    static JceOutputStream stream() { return JceOutputStream(); }
    // Room for an estimated n bytes and a little more, for small single values.
    static JceOutputStream streamWithCapability(qint64 n) { return JceOutputStream(n + 64); }

    QByteArray data() const { return QByteArray(m_bytes, m_cursor); }

    void preventBufferOverflow(qint64 n);
    void writeTag(int tag, int type);
    void writeInt1(qint8 v);
    void writeInt2(qint16 v);
    void writeInt4(qint32 v);
    void writeInt8(qint64 v);
    void writeBytes(const char *bytes, qint64 size);
    // Overwrites four bytes written earlier with a big-endian number: a packet's length prefix.
    void overwriteInt4At(qint32 at, qint32 value);

    void writeInt(qint64 value, int tag);
    void writeFloat(float value, int tag);
    void writeDouble(double value, int tag);
    void writeNumber(const JceNumber &value, int tag);
    void writeString(const QString &value, int tag);
    void writeUtf8(QByteArrayView utf8, int tag);
    void writeData(const QByteArray &value, int tag);
    void writeObject(const JceObject &value, int tag);

    template <typename T>
    void writeArray(const QList<T> &value, int tag);
    template <typename K, typename V>
    void writeDictionary(const QMap<K, V> &value, int tag);
    // Any value the codec knows, absent (an empty std::optional) only when not required.
    template <typename T>
    void writeAnything(const T &value, int tag, bool required);

protected:
    const char *streamBytes() const override { return m_bytes; }
    qint32 meaningfulEnd() const override { return m_cursor; }

private:
    void put(const void *bytes, qint64 size);

    QByteArray m_buffer;
    char *m_bytes = nullptr;
};
