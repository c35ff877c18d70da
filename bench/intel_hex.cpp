// Firmware images as the update manager sends them: Intel-hex text converted to the binary image
// and cut into 20-byte DFU packets, against reading the same image's .bin into packets. Images of
// 64 KB, 512 KB and 1 MB, each with gaps and extended linear addresses. Goal: at most 3x.

#include "BenchTiming.h"
#include "BenchVerdict.h"
#include "QZ_IntelHexReader.h"
#include "QZ_LegacyDfuClient.h"

#include <QByteArray>
#include <cstdio>

namespace {
constexpr double kGoal = 3; // hex to packets / bin to packets
QByteArray record(quint8 type, quint16 address, const QByteArray &data)
{
    QByteArray bytes;
    bytes.append(char(data.size())).append(char(address >> 8)).append(char(address & 0xFF)).append(char(type));
    bytes.append(data);
    unsigned sum = 0;
    for (char byte : bytes)
        sum += quint8(byte);
    bytes.append(char((0x100 - (sum & 0xFF)) & 0xFF));
    return ":" + bytes.toHex().toUpper() + "\r\n";
}

// 16-byte records from 0x00018000, a 256-byte gap every 16 KB, a new upper address every 64 KB.
QByteArray imageHex(int size)
{
    QByteArray hex;
    quint32 address = 0x18000;
    quint32 upper = 0xFFFFFFFF;
    for (int at = 0; at < size; at += 16) {
        if (at > 0 && at % (16 * 1024) == 0)
            address += 256;
        if ((address >> 16) != upper) {
            upper = address >> 16;
            hex += record(0x04, 0, QByteArray(1, char(upper >> 8)) + char(upper & 0xFF));
        }
        QByteArray chunk(16, '\0');
        for (int i = 0; i < 16; ++i)
            chunk[i] = char((at + i) * 13 % 251);
        hex += record(0x00, quint16(address & 0xFFFF), chunk);
        address += 16;
    }
    return hex + record(0x01, 0, {});
}

// Every packet of the image, as the client cuts them between receipts.
qsizetype packetsOf(const QByteArray &binary)
{
    qsizetype bytes = 0;
    for (qsizetype at = 0; at < binary.size(); at += QZ_LegacyDfuClient::kPacketBytes)
        bytes += binary.mid(at, QZ_LegacyDfuClient::kPacketBytes).size();
    return bytes;
}
} // namespace

int main()
{
    std::printf("%-8s %14s %14s %8s\n", "image", "hex->packets", "bin->packets", "ratio");
    double worst = 0;
    for (const int size : {64 * 1024, 512 * 1024, 1024 * 1024}) {
        const QByteArray hex = imageHex(size);
        const QZ_IntelHexReader::Image image = QZ_IntelHexReader::toBinary(hex, 8 * 1024 * 1024);
        if (image.fault != QZ_IntelHexReader::Fault::None)
            return 1;
        const QByteArray bin = image.binary;
        std::vector<double> hexNs;
        std::vector<double> binNs;
        qsizetype sink = 0;
        for (int round = 0; round < 5; ++round) {
            hexNs.push_back(nanosPerRun(200'000'000, [&] {
                sink += packetsOf(QZ_IntelHexReader::toBinary(hex, 8 * 1024 * 1024).binary);
            }));
            binNs.push_back(nanosPerRun(200'000'000, [&] { sink += packetsOf(QByteArray(bin.constData(), bin.size())); }));
        }
        const double hexMs = median(hexNs) / 1e6;
        const double binMs = median(binNs) / 1e6;
        std::printf("%5d KB %11.3f ms %11.3f ms %7.2fx%s\n", size / 1024, hexMs, binMs, hexMs / binMs, sink ? "" : " ");
        worst = std::max(worst, hexMs / binMs);
    }
    printVerdict(worst <= kGoal, "hex -> packets / bin -> packets <= %.0f on every size (worst %.2f)", kGoal, worst);
    return 0;
}
