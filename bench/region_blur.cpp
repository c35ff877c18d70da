// The net picture's blurred band: applyMyBlurEffectAtFrame on a 1160 x 760 picture over the region
// (0, 0, 1160, 760), cut out, blurred, saturated, tinted and drawn back; against a plain three-pass
// box blur of the same region on a premultiplied ARGB QImage with the same box width. Prints the
// medians of several rounds and the ratio helper / plain blur (lower is better).   goal <= 1.5
#include "BenchVerdict.h"
#include "BTImageCategories.h"

#include <QGuiApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <functional>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {
constexpr double kGoal = 1.5; // helper / plain blur
constexpr int kRounds = 7;
const QSize kPicture(1160, 760);
const QRect kRegion(0, 0, 1160, 760);

// A picture with detail everywhere: gradients and circles of several colours.
QImage picture()
{
    QImage image(kPicture, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, kPicture.width(), kPicture.height());
    gradient.setColorAt(0, QColor(240, 120, 40));
    gradient.setColorAt(1, QColor(30, 90, 200));
    painter.fillRect(image.rect(), gradient);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 60; ++i) {
        painter.setBrush(QColor::fromHsv((i * 37) % 360, 180, 230, 200));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPointF((i * 97) % kPicture.width(), (i * 53) % kPicture.height()), 40, 40);
    }
    return image;
}

// The box width the helper uses for its radius of 10 at scale 1.
int boxWidth()
{
    int window = int(std::floor(10 * 3.0 * std::sqrt(2 * M_PI) / 4 + 0.5));
    return window % 2 == 1 ? window : window + 1;
}

// One box pass along a line of n pixels, stepping by step, with the edges extended.
void boxLine(const QRgb *in, QRgb *out, int n, qsizetype step, int window)
{
    const int half = window / 2;
    int a = 0, r = 0, g = 0, b = 0;
    for (int i = -half; i <= half; ++i) {
        const QRgb p = in[qBound(0, i, n - 1) * step];
        a += qAlpha(p); r += qRed(p); g += qGreen(p); b += qBlue(p);
    }
    for (int i = 0; i < n; ++i) {
        out[i * step] = qRgba(r / window, g / window, b / window, a / window);
        const QRgb leaving = in[qMax(0, i - half) * step];
        const QRgb coming = in[qMin(n - 1, i + half + 1) * step];
        a += qAlpha(coming) - qAlpha(leaving);
        r += qRed(coming) - qRed(leaving);
        g += qGreen(coming) - qGreen(leaving);
        b += qBlue(coming) - qBlue(leaving);
    }
}

// The region cut out and box-blurred three times, rows then columns each time.
QImage plainBlur(const QImage &source, const QRect &region)
{
    QImage image = source.copy(region);
    QImage scratch(image.size(), image.format());
    const int w = image.width(), h = image.height();
    const qsizetype stride = image.bytesPerLine() / 4;
    auto *a = reinterpret_cast<QRgb *>(image.bits());
    auto *b = reinterpret_cast<QRgb *>(scratch.bits());
    const int window = boxWidth();
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y)
            boxLine(a + y * stride, b + y * stride, w, 1, window);
        for (int x = 0; x < w; ++x)
            boxLine(b + x, a + x, h, stride, window);
    }
    return image;
}

double msOf(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QImage source = picture();
    std::vector<double> helperMs, plainMs;
    QImage helperOut, plainOut;
    for (int round = 0; round < kRounds; ++round) {
        helperMs.push_back(msOf([&] { helperOut = BTCategories::applyMyBlurEffectAtFrame(source, kRegion); }));
        plainMs.push_back(msOf([&] { plainOut = plainBlur(source, kRegion); }));
    }
    if (helperOut.size() != source.size() || plainOut.size() != kRegion.size()) {
        std::fprintf(stderr, "a blur gave a picture of the wrong size\n");
        return 1;
    }
    const double helperMedian = median(helperMs);
    const double plainMedian = median(plainMs);
    std::printf("applyMyBlurEffectAtFrame on %d x %d: %.2f ms (median of %d)\n", kPicture.width(), kPicture.height(),
                helperMedian, kRounds);
    std::printf("plain three-pass box blur of the region (box %d): %.2f ms\n", boxWidth(), plainMedian);
    const double ratio = helperMedian / plainMedian;
    std::printf("ratio helper / plain blur: %.2f\n", ratio);
    printVerdict(ratio <= kGoal, "helper / plain blur <= %.1f (%.2f)", kGoal, ratio);
    return 0;
}
