// The one way the code-built windows make a control: a control of type
// `Control`, called by its design name, at a rectangle given in twips.
#pragma once

#include "twips.h"

#include <QRect>
#include <QString>
#include <QWidget>

#include <utility>

namespace platform {

// Makes `Control` with `args` and `parent` (the toolkit's order: the
// control's own arguments first, the parent last), names it `name` and places
// it at `twips` (left, top, width and height in twips) in its parent.
template <typename Control, typename... Args>
Control* Place(QWidget* parent, const QString& name, const QRect& twips, Args&&... args)
{
    auto* control = new Control(std::forward<Args>(args)..., parent);
    control->setObjectName(name);
    control->setGeometry(TwipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
    return control;
}

} // namespace platform
