#pragma once

#include <QByteArray>
#include <QIODevice>

// A sequential device the stream decoder reads while the player appends to it: readyRead on each
// append, never an end.
class NetSoundByteSource : public QIODevice {
    Q_OBJECT
public:
    NetSoundByteSource();

    void append(const QByteArray &bytes);

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return mBytes.size() + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 maxSize) override;

private:
    QByteArray mBytes;
};
