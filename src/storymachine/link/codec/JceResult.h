#pragma once

#include <QString>

#include <optional>
#include <utility>

// What an encoding or a decoding gave: the value, or why there is none (the shape of the
// protocol's reply decoders, a record or an error).
template <typename T>
struct JceResult {
    std::optional<T> value;
    QString error; // null when the value is there

    bool ok() const { return value.has_value(); }
    const T &operator*() const { return *value; }
    T &operator*() { return *value; }
    const T *operator->() const { return &*value; }
    T *operator->() { return &*value; }

    static JceResult of(T value) { return {std::move(value), QString()}; }
    static JceResult failure(const QString &why) { return {std::nullopt, why.isEmpty() ? QStringLiteral("failed") : why}; }
};
