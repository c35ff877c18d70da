#pragma once

#include <QAbstractButton>
#include <QHash>
#include <QString>

// One cell of the home tab's function pages: a picture above a title of at most two lines, a
// picture per state as a phone button has them (a state without its own picture shows the normal
// one) and a background while pressed. "Selected" is the button's own state, never toggled by a
// tap.
class QZ_ShortcutButton : public QAbstractButton {
    Q_OBJECT
public:
    enum State { Normal, Highlighted, Selected, Disabled };
    static constexpr int kTitleFontPoints = 14;
    static constexpr int kOverseaTitleFontPoints = 12;

    explicit QZ_ShortcutButton(QWidget *parent = nullptr);

    void setImage(State state, const QString &name);
    QString imageName(State state) const { return mImageNames.value(state); }
    void setHighlightedBackground(const QString &name);
    void setTitleFontPoints(int points) { mFontPoints = points; update(); }

    bool isSelected() const { return mSelected; }
    void setSelected(bool selected);
    // The name of the picture the button shows now.
    QString currentImageName() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    State currentState() const;

    QHash<int, QString> mImageNames;
    QString mHighlightedBackgroundName;
    int mFontPoints = kTitleFontPoints;
    bool mSelected = false;
};
