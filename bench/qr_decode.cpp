// QR decoding of camera frames: the scanner's decoder on a 1280 x 720 frame (the luminance of the
// centred 200 x 200 pixels taken in one pass from the frame's bytes, decoded), with a family QR
// code at the centre and without one, against ZXing::ReadBarcodes on the same 200 x 200 crop
// already converted to luminance. Prints the decoder's median time as a ratio of the bare library
// call's, and whether the goal holds: at most 1.2 in both cases.

#include "BenchVerdict.h"
#include "QZ_QrCodeImage.h"
#include "QZ_QrCodeReader.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
// The library's texts as UTF-8 std::string (its coming default) rather than std::wstring.
#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
constexpr int kRounds = 300;
constexpr double kGoalRatio = 1.2;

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
    double decoderMsecs = 0; // medians per frame
    double libraryMsecs = 0;
    int decoded = 0;
};

double median(std::vector<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2] / 1e6;
}

Figures measure(const QImage &image)
{
    Figures figures;
    const QImage luminance = QZ_QrCodeReader::centreLuminance(image);
    const ZXing::ImageView view(luminance.constBits(), luminance.width(), luminance.height(), ZXing::ImageFormat::Lum,
                                int(luminance.bytesPerLine()));
    const auto hints = ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode);
    std::vector<qint64> decoder;
    std::vector<qint64> library;
    const auto timeDecoder = [&] {
        QElapsedTimer timer;
        timer.start();
        figures.decoded += !QZ_QrCodeReader::readCentre(image).isEmpty();
        decoder.push_back(timer.nsecsElapsed());
    };
    const auto timeLibrary = [&] {
        QElapsedTimer timer;
        timer.start();
        figures.decoded -= int(ZXing::ReadBarcodes(view, hints).size());
        library.push_back(timer.nsecsElapsed());
    };
    // Each goes first every other round, so neither gains from the other's warm caches; medians,
    // so a round slowed by other work on the machine does not count.
    for (int round = 0; round < kRounds; ++round) {
        if (round % 2 == 0) {
            timeDecoder();
            timeLibrary();
        } else {
            timeLibrary();
            timeDecoder();
        }
    }
    figures.decoderMsecs = median(decoder);
    figures.libraryMsecs = median(library);
    return figures;
}
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen"); // images only: no display is needed
    QGuiApplication app(argc, argv);         // QPainter on images needs the GUI fonts and formats
    double worst = 0;
    bool agree = true;
    for (bool withCode : {true, false}) {
        const Figures figures = measure(frame(withCode));
        const double ratio = figures.decoderMsecs / figures.libraryMsecs;
        worst = std::max(worst, ratio);
        agree = agree && figures.decoded == 0;
        std::printf("%s: decoder %.3f ms, ReadBarcodes %.3f ms per frame (medians), ratio %.2f%s\n",
                    withCode ? "code present" : "code absent", figures.decoderMsecs, figures.libraryMsecs, ratio,
                    figures.decoded == 0 ? "" : " (the two disagree!)");
    }
    printVerdict(worst <= kGoalRatio && agree,
                 "decoder / ReadBarcodes <= %.1f with and without a code (worst %.2f), the same codes read", kGoalRatio,
                 worst);
    return 0;
}
