// Pictures drawn from SVG files: the programs' icons, kept as Qt resources.
// Qt SVG renders them directly, so no image or icon-engine plugin is needed
// at run time.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace platform {

// The picture in `file` scaled to `size` x `size` pixels; a null pixmap when
// the file cannot be read as SVG.
QPixmap SvgPixmap(const QString& file, int size);

// An icon with the picture at the usual sizes from 16 to 256 pixels; a null
// icon when the file cannot be read as SVG. A built-in picture (a resource
// path, ":/...") is drawn once per run; later calls reuse the drawing.
QIcon SvgIcon(const QString& file);

} // namespace platform
