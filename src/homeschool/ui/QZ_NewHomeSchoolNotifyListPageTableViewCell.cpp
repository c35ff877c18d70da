/*
 * Draws one reminder row: a name label, a content label and a thin line at the bottom, all placed
 * at fixed offsets. The constructor lays the labels out once, because setContentText measures
 * against the content label's current font and width. The text is split into lines here and joined
 * with newlines, so the breaks are the ones computed by breakAnywhere and not the label's own.
 */
#include "QZ_NewHomeSchoolNotifyListPageTableViewCell.h"

#include "QZ_AppColors.h"
#include "QZ_HomeSchoolCellParts.h"
#include "QZ_KeyWindow.h"

#include <QFontMetricsF>

namespace Parts = QZ_HomeSchoolCellParts;

namespace {
constexpr int kMaxLines = 2;

// Breaks where the line's width ends: between any two Chinese characters, but a word of a
// Latin text goes whole to the next line when the line holds a break before it. The last line
// is elided.
QStringList breakAnywhere(const QString &text, const QFont &font, qreal width)
{
    const QFontMetricsF metrics(font);
    QStringList lines;
    qsizetype from = 0;
    // Each pass takes at least one character, even when the width holds none, so the loop always
    // ends.
    while (from < text.size() && lines.size() < kMaxLines) {
        if (lines.size() == kMaxLines - 1) {
            lines << metrics.elidedText(text.mid(from), Qt::ElideRight, width);
            break;
        }
        qsizetype to = from + 1;
        while (to < text.size() && metrics.horizontalAdvance(text.mid(from, to + 1 - from)) <= width)
            ++to;
        // A Latin word or its punctuation ("yet,") keeps together.
        const auto inWord = [&text](qsizetype at) { return !text.at(at).isSpace() && text.at(at).unicode() < 0x2e80; };
        // The cut is inside a word when the characters on both sides of it are non-space and below
        // U+2E80. In "go school" with room for "go sch", the cut at 6 moves back to the space at
        // 2, giving "go" and then "school". A word with no space before it on the line is cut
        // where the width ends.
        if (to < text.size() && inWord(to) && inWord(to - 1)) {
            const qsizetype space = text.lastIndexOf(QLatin1Char(' '), to - 1);
            if (space > from)
                to = space;
        }
        lines << text.mid(from, to - from).trimmed();
        from = to;
        while (from < text.size() && text.at(from) == QLatin1Char(' '))
            ++from;
    }
    return lines;
}
} // namespace

QZ_NewHomeSchoolNotifyListPageTableViewCell::QZ_NewHomeSchoolNotifyListPageTableViewCell(QWidget *parent)
    : QWidget(parent),
      mTitle(Parts::label(this, 14)),
      mContent(Parts::label(this, 12, QZ_AppColors::kCellText)),
      mLine(Parts::line(this))
{
    mTitle->setObjectName(QStringLiteral("titleLabel"));
    mContent->setObjectName(QStringLiteral("contentLabel"));
    resize(QZ_KeyWindow::screenSize().width(), kRowHeight);
    layoutSubviews();
}

void QZ_NewHomeSchoolNotifyListPageTableViewCell::setContentText(const QString &text)
{
    mContentText = text;
    mContentLines = breakAnywhere(text, mContent->font(), mContent->width());
    mContent->setText(mContentLines.join(QLatin1Char('\n')));
}

void QZ_NewHomeSchoolNotifyListPageTableViewCell::layoutSubviews()
{
    mTitle->setGeometry(20, 0, 70, kRowHeight);
    // QRect::right() is x + width - 1, here 89, so the added 1 makes the gap a true 20 and the
    // label starts at 110.
    mContent->setGeometry(mTitle->geometry().right() + 1 + 20, 0, 185, kRowHeight);
    mLine->setGeometry(80, 49, QZ_KeyWindow::screenSize().width() - 80, 1);
}

void QZ_NewHomeSchoolNotifyListPageTableViewCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutSubviews();
}
