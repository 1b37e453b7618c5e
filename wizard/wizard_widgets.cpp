#include "wizard_widgets.h"

#include "line_breaks.h"
#include "svg_icon.h"
#include "syscolor.h"

#include <QEvent>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

// ---------------------------------------------------------------- SysShape

SysShape::SysShape(quint32 backColor, QWidget* parent) : QWidget(parent), mnBackColor(backColor)
{
    setFocusPolicy(Qt::NoFocus);
}

void SysShape::SetBackColor(quint32 value)
{
    mnBackColor = value;
    update();
}

void SysShape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), platform::SystemColor(mnBackColor, palette()));
}

// ---------------------------------------------------------------- ClickableLabel

void ClickableLabel::mousePressEvent(QMouseEvent* event)
{
    mbPressed = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = mbPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    mbPressed = false;
    QLabel::mouseReleaseEvent(event);
    if (click)
        emit clicked();
}

// ---------------------------------------------------------------- SysLabel

SysLabel::SysLabel(const QString& caption, quint32 foreColor, QWidget* parent)
    : ClickableLabel(caption, parent), mnForeColor(foreColor)
{
    setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    ApplyForeColor();
}

void SysLabel::SetForeColor(quint32 value)
{
    mnForeColor = value;
    ApplyForeColor();
}

void SysLabel::ApplyForeColor()
{
    // Only WindowText is set here; the mapping reads other roles, so the
    // colour follows the inherited palette (a dark theme included).
    QPalette pal = palette();
    const QColor wanted = platform::SystemColor(mnForeColor, pal);
    if (pal.color(QPalette::WindowText) != wanted || !pal.isBrushSet(QPalette::Active, QPalette::WindowText)) {
        pal.setColor(QPalette::WindowText, wanted);
        setPalette(pal);
    }
}

void SysLabel::changeEvent(QEvent* event)
{
    ClickableLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        const QColor wanted = platform::SystemColor(mnForeColor, palette());
        if (palette().color(QPalette::WindowText) != wanted)
            ApplyForeColor();
    }
}

// ---------------------------------------------------------------- ImageBox

ImageBox::ImageBox(QWidget* parent) : ClickableLabel(parent)
{
    setAlignment(Qt::AlignCenter);
    setFocusPolicy(Qt::NoFocus);
}

// ---------------------------------------------------------------- PointerImage

PointerImage::PointerImage(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PointerImage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    pictures::PaintPointingHand(painter, QRectF(rect()));
}

// ---------------------------------------------------------------- PromptEdit

PromptEdit::PromptEdit(QWidget* parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
}

QString PromptEdit::Text() const
{
    // The raw text keeps every character as typed (toPlainText() would turn a
    // no-break space into a space); the editor's paragraph and line
    // separators, and a pasted CR, are line breaks.
    return platform::ToCrLf(document()->toRawText());
}

void PromptEdit::SetText(const QString& text)
{
    setPlainText(platform::ToLf(text));
}

// ---------------------------------------------------------------- pictures

namespace pictures {

void PaintPointingHand(QPainter& painter, const QRectF& box)
{
    // Drawn on a 32 x 32 grid and scaled to the box.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.topLeft());
    painter.scale(box.width() / 32.0, box.height() / 32.0);

    const QColor outline(40, 30, 20);
    const QColor skin(255, 220, 170);
    QPen pen(outline, 1.0);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);

    // Cuff.
    painter.setBrush(QColor(70, 110, 190));
    painter.drawRoundedRect(QRectF(1.5, 11.5, 5, 14), 1, 1);

    // Back of the hand and the folded fingers.
    painter.setBrush(skin);
    QPainterPath fist;
    fist.addRoundedRect(QRectF(6.5, 11.5, 11, 14), 3, 3);
    painter.drawPath(fist);
    for (int i = 0; i < 3; ++i)
        painter.drawRoundedRect(QRectF(13.5, 15.5 + i * 3.4, 8, 3.4), 1.6, 1.6);

    // The pointing finger.
    painter.drawRoundedRect(QRectF(13.5, 11.5, 17, 4.4), 2.2, 2.2);

    // Thumb along the top.
    QPainterPath thumb;
    thumb.moveTo(8.0, 12.0);
    thumb.cubicTo(9.0, 8.0, 13.0, 7.5, 16.5, 9.0);
    thumb.cubicTo(17.8, 9.6, 17.5, 11.5, 16.0, 11.5);
    thumb.lineTo(11.0, 11.5);
    thumb.closeSubpath();
    painter.drawPath(thumb);

    // Nail of the pointing finger.
    painter.setBrush(QColor(255, 240, 225));
    painter.drawRoundedRect(QRectF(26.5, 12.3, 3, 2.6), 1, 1);
    painter.restore();
}

QIcon ProgramIcon()
{
    return platform::SvgIcon(QStringLiteral(":/icons/tolva-msgbox.svg"));
}

} // namespace pictures
