/*
 * Moves a card in and out by rewriting its geometry about a fixed centre, with an opacity effect
 * added when it goes away. Both animations share one scaling helper, which takes the card's
 * geometry at the moment of the call as full size, so the card must be laid out first. During a
 * pop-in the full rectangle is kept in a dynamic property on the card, so that others can ask
 * where it will stand rather than where the current frame has put it.
 */
#include "QZ_CardAnimation.h"

#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QVariantAnimation>
#include <QWidget>

namespace {
// The card's geometry while its pop-in scales it.
constexpr const char *kRestingProperty = "qzRestingGeometry";

// Runs a scale animation on the card's geometry around the geometry it has now.
QVariantAnimation *scaleAnimation(QWidget *card, qint64 msecs)
{
    const QRect base = card->geometry();
    auto *animation = new QVariantAnimation(card);
    animation->setDuration(int(msecs));
    // The curve bends the progress of the whole run, not of each step: key 0.2 of a 500 ms run is
    // reached at about 158 ms.
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    QObject::connect(animation, &QVariantAnimation::valueChanged, card, [card, base](const QVariant &value) {
        const qreal scale = value.toReal();
        // Each frame scales from the captured base, so rounding does not add up: a base 300 wide
        // gives 330 at 1.1 and 3 at 0.01.
        const QSize size(qMax(0, qRound(base.width() * scale)), qMax(0, qRound(base.height() * scale)));
        QRect scaled(QPoint(), size);
        scaled.moveCenter(base.center());
        card->setGeometry(scaled);
    });
    QObject::connect(animation, &QVariantAnimation::finished, card, [card, base] { card->setGeometry(base); });
    return animation;
}
} // namespace

void QZ_CardAnimation::popIn(QWidget *card)
{
    card->setProperty(kRestingProperty, card->geometry());
    QVariantAnimation *animation = scaleAnimation(card, kPopInMsecs);
    // Slots run in the order they were connected, so the card is back on its base before the
    // property is cleared.
    QObject::connect(animation, &QVariantAnimation::finished, card, [card] { card->setProperty(kRestingProperty, QVariant()); });
    animation->setKeyValueAt(0.0, 0.01);
    animation->setKeyValueAt(0.2, 0.01);
    animation->setKeyValueAt(0.5, 1.1);
    animation->setKeyValueAt(0.75, 0.9);
    animation->setKeyValueAt(1.0, 1.0);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

QRect QZ_CardAnimation::restingGeometry(const QWidget *card)
{
    const QVariant resting = card->property(kRestingProperty);
    return resting.isValid() ? resting.toRect() : card->geometry();
}

void QZ_CardAnimation::shrinkAway(QWidget *card, std::function<void()> fadeEnded, std::function<void()> shrinkEnded)
{
    QVariantAnimation *shrink = scaleAnimation(card, kShrinkMsecs);
    shrink->setKeyValueAt(0.0, 1.1);
    // The card is down to nothing at 250 ms and then grows again, but the fade has made it
    // invisible by 300 ms.
    shrink->setKeyValueAt(0.5, 0.0);
    shrink->setKeyValueAt(1.0, 1.0);
    if (shrinkEnded)
        QObject::connect(shrink, &QVariantAnimation::finished, card, std::move(shrinkEnded));

    auto *effect = new QGraphicsOpacityEffect(card);
    effect->setOpacity(1.0);
    // The card takes ownership of the effect. The fade has no start value, so it begins at the
    // opacity of 1 set above.
    card->setGraphicsEffect(effect);
    auto *fade = new QPropertyAnimation(effect, "opacity", card);
    fade->setDuration(int(kFadeMsecs));
    fade->setEndValue(0.0);
    if (fadeEnded)
        QObject::connect(fade, &QPropertyAnimation::finished, card, std::move(fadeEnded));

    shrink->start(QAbstractAnimation::DeleteWhenStopped);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}
