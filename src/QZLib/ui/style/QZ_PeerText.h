#pragma once

#include <QString>

// Text from a peer (a watch, the second family's server, a notice) as a row's label takes it: cut
// to what a row can show. A label lays out and paints every character it holds on each repaint,
// so a megabyte-long name or message would cost every frame a quarter of a second.
class QZ_PeerText {
public:
    // More than the widest row shows in its lines, at the smallest font.
    static constexpr qsizetype kMaxCharacters = 2000;

    // The text's first kMaxCharacters characters; a character of two UTF-16 units is never split.
    static QString forRow(const QString &text);
};
