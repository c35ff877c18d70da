#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QLineEdit;
class QWidget;

// The view side of the common helpers: separators and borders, text-field length limits, the
// permission checks with their advice, the social platforms offered, text measurement and the
// square crop of portraits. The permission states come from providers that the application or a
// test may replace; which social applications are installed the share service knows, and the
// preferred language the phone's own information.
class QZ_CommonViewMethod {
public:
    enum AuthorizationStatus { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };
    using StatusProvider = std::function<int()>;

    // Without a parent screen: the plain "温馨提示" alert; with one nothing is shown.
    static void showSimplePopAlertWithParentVC(const QString &message, QWidget *parentVC);

    // Rounded 4-point corners and a 1-point border in the colour, the text inset from it.
    static void formatTextFieldWithBorderColor(QWidget *view, const QColor &color);
    // A grey separator: the view keeps its position and width and becomes one pixel high.
    static void formatLineView(QWidget *view);
    // Fills the rectangle with 1-point-wide (vertical) or 1-point-high (horizontal) line views,
    // from the right (bottom) end back; without a colour they alternate between two blues.
    static void drawVerticalSepLineInBackViewWithLineColor(const QRectF &rect, QWidget *backView,
                                                          const std::optional<QColor> &color);
    static void drawHorizontalSepLineInBackViewWithLineColor(const QRectF &rect, QWidget *backView,
                                                            const std::optional<QColor> &color);

    // Cuts the field's text to maxLen UTF-16 units unless an input method is still composing.
    static void limitInputWithField(int maxLen, QLineEdit *field);

    static QString getPreferredLanguage();
    static bool judgeHasAuthForAlbum(bool showAdvice);
    static bool judgeHasAuthForCamera(bool showAdvice);
    static void setAlbumStatusProvider(StatusProvider provider);
    static void setCameraStatusProvider(StatusProvider provider);

    // Platforms offered for sharing; nullopt when there is no share application key.
    static std::optional<QStringList> getSharePlatformArray();
    static QStringList getSecrectSharePlatformArray();

    // Centred square crop of a portrait, at scale 1.
    static QImage scaleNewRelationImage(const QImage &image);

    static QSizeF getStringDrawSizeWithFont(const QString &text, const QFont &font);
    static qreal getStringDrawHeightWithFontWithShowWidth(const QString &text, const QFont &font, qreal width);
};
