#pragma once

#include <QtGlobal>

// A number as the wire holds it: its kind decides between the integer forms, JCE_TYPE_FLOAT and
// JCE_TYPE_DOUBLE, so it survives a round trip.
struct JceNumber {
    enum Kind { Integer, Float, Double };
    Kind kind = Integer;
    qint64 integer = 0;
    double real = 0;

    static JceNumber ofInteger(qint64 v) { return {Integer, v, 0}; }
    static JceNumber ofFloat(float v) { return {Float, 0, v}; }
    static JceNumber ofDouble(double v) { return {Double, 0, v}; }
    bool isInteger() const { return kind == Integer; }
    bool operator==(const JceNumber &) const = default;
};
