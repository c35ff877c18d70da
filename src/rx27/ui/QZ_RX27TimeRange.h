#pragma once

#include <QObject>
#include <QString>
#include <optional>

// The daily use period of the anti-addiction set, in minutes of the day: one model that the time
// bar, its labels, the two time buttons and the save all read, so what the guardian drags or picks
// is what is saved. A time may be unset (the loaded set had none); saving then sends the whole day's
// ends, "0000" and "2359".
class QZ_RX27TimeRange : public QObject {
    Q_OBJECT
public:
    static constexpr int kMinutesPerDay = 1440;
    static constexpr int kLastMinute = kMinutesPerDay - 1;

    explicit QZ_RX27TimeRange(QObject *parent = nullptr);

    std::optional<int> start() const { return mStart; }
    std::optional<int> end() const { return mEnd; }
    // Minutes outside the day are refused.
    void setStart(int minutes);
    void setEnd(int minutes);
    // A text of exactly four digits "HHMM" of a real time sets the end it names; anything else
    // changes nothing (false).
    bool setStartFromWire(const QString &hhmm);
    bool setEndFromWire(const QString &hhmm);

    // "HHMM" as the service takes it, "0000" / "2359" when unset.
    QString usingStart() const;
    QString usingEnd() const;

    // "HH:MM", or "--:--" for an unset time.
    static QString displayText(std::optional<int> minutes);
    static std::optional<int> minutesOfWire(const QString &hhmm);

signals:
    void startChanged();
    void endChanged();

private:
    static QString wireText(int minutes);

    std::optional<int> mStart;
    std::optional<int> mEnd;
};
