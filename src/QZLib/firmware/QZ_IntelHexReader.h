#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

// Intel-hex text to the binary image a boot loader takes: the data of every record placed at its
// address (extended segment and linear addresses included), from the lowest address to the
// highest, gaps filled with zeros. Bytes in, bytes out, no file: the image check, the update
// manager and the fuzz target all read records through this one reader.
class QZ_IntelHexReader {
public:
    enum class RecordType : quint8 {
        Data = 0x00,
        EndOfFile = 0x01,
        ExtendedSegmentAddress = 0x02,
        StartSegmentAddress = 0x03,
        ExtendedLinearAddress = 0x04,
        StartLinearAddress = 0x05,
    };
    enum class Fault { None, BadRecord, UnknownType, Overlap, NoEndRecord, TooLarge, Empty };

    struct Record {
        quint8 type = 0;
        quint16 address = 0;
        QByteArray data;
    };

    // One line (without its line break; a trailing "\r" is allowed): a record whose length and
    // checksum agree, or nothing (BadRecord).
    static std::optional<Record> readRecord(QByteArrayView line);
    // Whether a read record is one of the six types.
    static bool isKnownType(quint8 type) { return type <= quint8(RecordType::StartLinearAddress); }

    struct Image {
        QByteArray binary;
        quint32 firstAddress = 0;
        Fault fault = Fault::None;
    };
    // The binary image of a whole file's text; a fault leaves the binary empty. An image wider
    // than maxBytes (gaps included) is refused before anything is allocated for it.
    static Image toBinary(QByteArrayView text, qint64 maxBytes);
};
