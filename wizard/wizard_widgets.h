// Small controls of the wizard's windows: filled shapes and labels whose
// colours are kept as system-colour numbers, clickable pictures, the pointing
// hand, the prompt box that speaks CR LF, and the key catcher of the icon strip.
#pragma once

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QString>
#include <QWidget>
#include <QtGlobal>

// A borderless opaque rectangle filled with a stored colour number.
class SysShape : public QWidget {
    Q_OBJECT
public:
    SysShape(quint32 backColor, QWidget* parent);
    quint32 BackColor() const { return mnBackColor; }
    void SetBackColor(quint32 value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    quint32 mnBackColor;
};

// A label that reports clicks: the left button pressed on it and released
// over it.
class ClickableLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool mbPressed = false;
};

// A label with a transparent background whose text colour is a stored colour
// number; it reports clicks.
class SysLabel : public ClickableLabel {
    Q_OBJECT
public:
    SysLabel(const QString& caption, quint32 foreColor, QWidget* parent);
    quint32 ForeColor() const { return mnForeColor; }
    void SetForeColor(quint32 value);

protected:
    void changeEvent(QEvent* event) override;

private:
    void ApplyForeColor();
    quint32 mnForeColor;
};

// A picture that reports clicks.
class ImageBox : public ClickableLabel {
    Q_OBJECT
public:
    explicit ImageBox(QWidget* parent);
};

// The hand that points to the right beside the chosen row of sample buttons.
class PointerImage : public QWidget {
    Q_OBJECT
public:
    explicit PointerImage(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The multi-line prompt box. Its text is given and taken with CR LF line
// breaks; Tab moves the focus on instead of inserting a tab.
class PromptEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit PromptEdit(QWidget* parent);
    QString Text() const;
    void SetText(const QString& text);
};

// The program's icon (built in as SVG) and the pointing hand it paints.
namespace pictures {
QIcon ProgramIcon();
void PaintPointingHand(QPainter& painter, const QRectF& box);
} // namespace pictures
