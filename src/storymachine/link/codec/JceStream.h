#pragma once

#include <QString>
#include <QtGlobal>

// The head's type codes.
enum JceType : int {
    JCE_TYPE_INT1 = 0,
    JCE_TYPE_INT2 = 1,
    JCE_TYPE_INT4 = 2,
    JCE_TYPE_INT8 = 3,
    JCE_TYPE_FLOAT = 4,
    JCE_TYPE_DOUBLE = 5,
    JCE_TYPE_STRING_SHORT = 6,
    JCE_TYPE_STRING_LONG = 7,
    JCE_TYPE_MAP = 8,
    JCE_TYPE_LIST = 9,
    JCE_TYPE_STRUCT_S = 10,
    JCE_TYPE_STRUCT_E = 11,
    JCE_TYPE_ZERO = 12,
    JCE_TYPE_BYTES = 13,
};

// What both streams share: a buffer of at most 2^31 - 1 bytes and a cursor into it.
class JceStream {
public:
    virtual ~JceStream() = default;
    qint32 streamSize() const { return m_streamSize; }
    qint32 cursor() const { return m_cursor; }
    // The bytes before the cursor, " ^cursor ", the bytes after it (hex).
    QString description() const;

protected:
    virtual const char *streamBytes() const = 0;
    // Where the meaningful bytes end: the writer's capacity beyond its cursor holds nothing yet.
    virtual qint32 meaningfulEnd() const = 0;

    qint32 m_streamSize = 0;
    qint32 m_cursor = 0;
};
