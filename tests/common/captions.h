// Whether a control's caption shows whole: the check that the window tests
// share.
#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

namespace test_captions {

// A button's caption as it is drawn: "&&" shows as "&", any other "&" only
// marks the access key.
inline QString ShownText(const QString& caption)
{
    QString shown;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && ++i == caption.size())
            break;
        shown += caption[i];
    }
    return shown;
}

// Why the caption of `widget` does not show whole, or an empty text when it
// does. A button's text must fit the part of the button that draws it; a label
// or a frame must be as wide as its caption asks (a label that wraps its words,
// as tall as its lines).
inline QString ClippedCaption(const QWidget* widget)
{
    QString text;
    int needed = 0;
    int room = widget->width();
    if (auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        text = ShownText(button->text());
        QStyleOptionButton option;
        option.initFrom(widget);
        option.text = button->text();
        QStyle::SubElement part = QStyle::SE_PushButtonContents;
        if (qobject_cast<const QRadioButton*>(widget)) {
            part = QStyle::SE_RadioButtonContents;
        } else if (qobject_cast<const QCheckBox*>(widget)) {
            part = QStyle::SE_CheckBoxContents;
        } else if (auto* push = qobject_cast<const QPushButton*>(widget)) {
            // As the button describes itself to the style when it paints.
            if (push->autoDefault())
                option.features |= QStyleOptionButton::AutoDefaultButton;
            if (push->isDefault())
                option.features |= QStyleOptionButton::DefaultButton;
            if (push->isFlat())
                option.features |= QStyleOptionButton::Flat;
        }
        needed = widget->fontMetrics().horizontalAdvance(text);
        room = widget->style()->subElementRect(part, &option, widget).width();
    } else if (auto* frame = qobject_cast<const QGroupBox*>(widget)) {
        text = frame->title();
        needed = frame->minimumSizeHint().width();
    } else if (auto* label = qobject_cast<const QLabel*>(widget)) {
        text = label->text();
        if (label->wordWrap()) {
            needed = label->heightForWidth(label->width());
            if (text.isEmpty() || needed <= label->height())
                return QString();
            return QStringLiteral("\"%1\" needs %2 pixels of height, has %3").arg(text).arg(needed).arg(label->height());
        }
        needed = label->sizeHint().width();
    }
    if (text.isEmpty() || needed <= room)
        return QString();
    return QStringLiteral("\"%1\" needs %2 pixels, has %3").arg(text).arg(needed).arg(room);
}

} // namespace test_captions
