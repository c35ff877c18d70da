/*
 * Shows a GIF from the application's resources around a given point, standing on its first frame
 * until startAnimating is called.
 */
#include "QZ_GifView.h"

#include <QMovie>

QZ_GifView::QZ_GifView(const QString &gifName, const QPointF &centre, QWidget *parent)
    : QLabel(parent), mName(gifName), mMovie(new QMovie(QStringLiteral(":/images/%1.gif").arg(gifName), {}, this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setMovie(mMovie);
    // Loading the first frame makes frameRect known before playback. If the GIF can't be read, the
    // rectangle is empty and 20 x 20 is used.
    mMovie->jumpToFrame(0);
    const QSize size = mMovie->frameRect().size().isEmpty() ? QSize(20, 20) : mMovie->frameRect().size();
    setGeometry(qRound(centre.x() - size.width() / 2.0), qRound(centre.y() - size.height() / 2.0), size.width(),
                size.height());
    show();
}

void QZ_GifView::startAnimating()
{
    mMovie->start();
}

void QZ_GifView::stopAnimating()
{
    mMovie->stop();
}

bool QZ_GifView::isAnimating() const
{
    return mMovie->state() == QMovie::Running;
}
