#pragma once

#include <QLabel>
#include <QPointF>

class QMovie;

// Plays one of the application's GIF animations ("qzvoice_sendingVoice", "qzwish_voiceplaying@2x")
// centred on a point of its parent, looping until it is stopped or removed.
class QZ_GifView : public QLabel {
    Q_OBJECT
public:
    QZ_GifView(const QString &gifName, const QPointF &centre, QWidget *parent);

    QString gifName() const { return mName; }
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const;

private:
    QString mName;
    QMovie *mMovie;
};
