/*
 * Encodes a phone command as its tag and value, the tag alone choosing between the short and the
 * long layout.
 */
#include "BaseProtocol.h"

QByteArray BaseProtocol::getData() const
{
    QByteArray data;
    switch (type) {
    case 1: case 3: case 10: case 12: case 13: case 14: case 15: case 17: case 21:
        data.append(char(type & 0xFF));
        data.append(char(value & 0xFF));
        break;
    case 2: case 4: case 5: case 6: case 7: case 11:
        data.append(char(type & 0xFF));
        // Lowest byte first: 300 goes out as 2C 01 00 00.
        for (int shift = 0; shift < 32; shift += 8)
            data.append(char((quint32(value) >> shift) & 0xFF));
        break;
    default:
        break;
    }
    return data;
}
