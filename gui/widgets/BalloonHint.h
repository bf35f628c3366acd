#pragma once

#include <QLabel>
#include <QString>

namespace brevann {

// A small information icon beside a control. While the mouse is over the
// icon a balloon with a bold title and the hint text shows below it; it
// hides when the mouse leaves. There is no time-out: a long text stays up
// for as long as the user reads it.
class BalloonHint : public QLabel {
    Q_OBJECT

public:
    BalloonHint(const QString& title, const QString& text, QWidget* parent = nullptr);

    // The texts as given (line breaks CR LF or LF).
    QString title() const { return m_title; }
    QString text() const { return m_text; }

    bool isBalloonShown() const;
    // The balloon window (created with the hint, hidden until needed).
    QWidget* balloon() const { return m_balloon; }

    void showBalloon();
    void hideBalloon();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QString m_title;
    QString m_text;
    QWidget* m_balloon;
};

}  // namespace brevann
