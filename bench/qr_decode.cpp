// QR decoding of camera frames: the scanner's decoder on a 1280 x 720 frame (crop of the centred
// 200 x 200 pixels, luminance conversion, decode), with a family QR code at the centre and without
// one, against ZXing::ReadBarcodes on the same 200 x 200 crop already converted to luminance.
// Prints the decoder's time as a ratio of the bare library call's.

#include "QZ_QrCodeImage.h"
#include "QZ_QrCodeReader.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
// The library's texts as UTF-8 std::string (its coming default) rather than std::wstring.
#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>
#include <cstdio>

namespace {
constexpr int kRounds = 300;

QImage frame(bool withCode)
{
    QImage image(1280, 720, QImage::Format_RGB32);
    image.fill(QColor(210, 205, 195));
    if (withCode)
        QPainter(&image).drawImage((1280 - 180) / 2, (720 - 180) / 2,
                                   QZ_QrCodeImage::render(QStringLiteral("https://qr.luvetra.example/lr?c=FQR6060"), 180));
    return image;
}

struct Figures {
    qint64 decoderNs = 0;
    qint64 libraryNs = 0;
    int decoded = 0;
};

Figures measure(const QImage &image)
{
    Figures figures;
    const QImage luminance = QZ_QrCodeReader::centreLuminance(image);
    const ZXing::ImageView view(luminance.constBits(), luminance.width(), luminance.height(), ZXing::ImageFormat::Lum,
                                int(luminance.bytesPerLine()));
    const auto hints = ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode);
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        figures.decoded += !QZ_QrCodeReader::readCentre(image).isEmpty();
        figures.decoderNs += timer.nsecsElapsed();
        timer.restart();
        figures.decoded -= int(ZXing::ReadBarcodes(view, hints).size());
        figures.libraryNs += timer.nsecsElapsed();
    }
    return figures;
}
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen"); // images only: no display is needed
    QGuiApplication app(argc, argv);         // QPainter on images needs the GUI fonts and formats
    for (bool withCode : {true, false}) {
        const Figures figures = measure(frame(withCode));
        std::printf("%s: decoder %.3f ms, ReadBarcodes %.3f ms per frame, ratio %.2f%s\n",
                    withCode ? "code present" : "code absent", figures.decoderNs / 1e6 / kRounds,
                    figures.libraryNs / 1e6 / kRounds, double(figures.decoderNs) / double(figures.libraryNs),
                    figures.decoded == 0 ? "" : " (the two disagree!)");
    }
    return 0;
}
