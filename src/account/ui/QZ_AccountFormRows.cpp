/*
 * Lays out account forms: caption and field rows, thin separators and a common style sheet.
 * formLayout() comes first, because it installs the style sheet whose label font addFieldRow()
 * measures and the layout that the rows go into. No column width is stored; each new row finds the
 * earlier captions among the screen's children and settles the width again.
 */
#include "QZ_AccountFormRows.h"

#include "QZ_AppColors.h"
#include "QZ_CommonViewMethod.h"
#include "QZ_Localizable.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Marks the caption labels, so that other labels on the screen keep their own width.
constexpr const char *kCaptionProperty = "qzFormCaption";
} // namespace

QHBoxLayout *QZ_AccountFormRows::addFieldRow(QWidget *screen, QVBoxLayout *layout, const char *caption,
                                             const QString &objectName, QLabel *&title, QLineEdit *&field)
{
    auto *row = new QHBoxLayout;
    title = new QLabel(QStringLiteral("%1:").arg(QZ_Localizable::text(caption)), screen);
    // A caption longer than the column (English ones) widens it for every row of the form, a gap
    // kept before the field, so that the fields still start in one line.
    title->setProperty(kCaptionProperty, true);
    // Applies the style sheet's font now; a label not yet shown could otherwise be measured in its
    // default font and come out with the wrong width.
    title->ensurePolished();
    int column = std::max(kTitleWidth, title->fontMetrics().horizontalAdvance(title->text()) + kCaptionGap);
    const QList<QLabel *> captions = screen->findChildren<QLabel *>();
    // setFixedWidth also sets the minimum width, so earlier captions report the column in use. If
    // they stand at 90 and this one needs 110, all become 110; if it needs 70, it takes 90.
    for (const QLabel *other : captions)
        if (other->property(kCaptionProperty).toBool())
            column = std::max(column, other->minimumWidth());
    for (QLabel *other : captions)
        if (other->property(kCaptionProperty).toBool())
            other->setFixedWidth(column);
    field = new QLineEdit(screen);
    field->setObjectName(objectName);
    row->addWidget(title);
    // The stretch gives the field all the width the fixed caption leaves.
    row->addWidget(field, 1);
    layout->addLayout(row);
    return row;
}

QFrame *QZ_AccountFormRows::addSeparator(QWidget *screen, QVBoxLayout *layout, const QString &objectName)
{
    auto *line = new QFrame(screen);
    line->setObjectName(objectName);
    line->setFixedHeight(1);
    QZ_CommonViewMethod::formatLineView(line);
    layout->addWidget(line);
    return line;
}

QString QZ_AccountFormRows::styleSheet(const QString &screenClass, const QString &buttonName)
{
    return QStringLiteral("%1 { background: white; }"
                          "QLineEdit { border: none; font-size: 15px; padding: 10px 2px; }"
                          "QLabel { font-size: 15px; color: %3; }"
                          "QPushButton#%2 { background: %4; color: white; border-radius: 4px;"
                          " font-size: 17px; min-height: 44px; }")
        .arg(screenClass, buttonName, QZ_AppColors::kStrongText.name(), QZ_AppColors::kBrandBlue.name());
}

QVBoxLayout *QZ_AccountFormRows::formLayout(QWidget *screen, const QString &buttonName)
{
    screen->setAutoFillBackground(true);
    // className() gives the screen's own class only if that class declares Q_OBJECT; otherwise the
    // white background rule would name its base class.
    screen->setStyleSheet(styleSheet(QString::fromLatin1(screen->metaObject()->className()), buttonName));
    auto *layout = new QVBoxLayout(screen);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(0);
    return layout;
}
