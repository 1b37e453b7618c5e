// Helpers shared by the Quipster32 tests: finding controls and clicking them
// where a user would.
#pragma once

#include "captions.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace quipster_test {

// A point on the part of a check box or option button that takes clicks (the
// indicator), or the centre of any other widget.
inline QPoint ClickPoint(QWidget* widget)
{
    QStyleOptionButton option;
    option.initFrom(widget);
    if (qobject_cast<QRadioButton*>(widget))
        return widget->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, widget).center();
    if (qobject_cast<QCheckBox*>(widget))
        return widget->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, widget).center();
    return widget->rect().center();
}

// A click delivered through the window system, so that modality applies.
inline void Click(QWidget* widget)
{
    QWidget* top = widget->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      widget->mapTo(top, ClickPoint(widget)));
}

// Every visible caption of `window` shows whole and lies inside its parent;
// no two controls of one parent overlap.
inline void VerifyLayout(QWidget* window)
{
    const QList<QWidget*> controls = window->findChildren<QWidget*>();
    for (QWidget* control : controls) {
        if (!control->isVisibleTo(window))
            continue;
        const QString clipped = test_captions::ClippedCaption(control);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped));
        QVERIFY2(control->parentWidget()->rect().contains(control->geometry()),
                 qPrintable(control->objectName()));
        for (QWidget* other : controls) {
            if (other != control && other->parentWidget() == control->parentWidget()
                && other->isVisibleTo(window) && !other->objectName().isEmpty()
                && !control->objectName().isEmpty())
                QVERIFY2(!other->geometry().intersects(control->geometry()),
                         qPrintable(control->objectName() + QStringLiteral(" / ") + other->objectName()));
        }
    }
}

} // namespace quipster_test
