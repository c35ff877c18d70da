#pragma once

#include <QColor>
#include <QProxyStyle>

// The application's one look for the controls Qt draws itself, installed once at start-up over the
// platform's style: thin rounded scroll bars without arrows, rounded light push buttons naming
// their action in the accent colour, and the colours a selected picker row and the backdrop behind a
// sheet take. Widgets with a style sheet of their own keep it. Labels show their text as plain text.
class QZ_AppStyle : public QProxyStyle {
    Q_OBJECT
public:
    static constexpr int kScrollBarExtent = 6;
    static constexpr int kButtonRadius = 6;

    QZ_AppStyle();

    // Makes the application use this style and its palette.
    static void install();

    // Behind a sheet or a card: the screen under it dimmed.
    static QColor backdropColor();
    // The band behind a picker's selected row.
    static QColor pickerSelectionColor();

    QPalette standardPalette() const override;
    void polish(QWidget *widget) override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override;
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl subControl,
                         const QWidget *widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override;
};
