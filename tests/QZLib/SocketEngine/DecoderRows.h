#pragma once

#include <QList>
#include <QString>

// One payload of a reply or push word and what its decoder reads from it: the record as compact
// JSON with sorted keys, or a null text where the payload has no reading. Captured rows are frames
// the simulator sent; the others are cut, empty or hostile forms of the same words.
struct DecoderRow {
    QString name;
    bool captured;
    QString payload;
    QString expected;
};

QList<DecoderRow> settingsDecoderRows();
