// The program's own icon, painted in code.
#pragma once

#include <QIcon>
#include <QImage>

namespace quipster {

// The picture at `size` x `size` pixels, transparent around the drawing.
QImage PaintProgramIcon(int size);

// The icon with the picture at the usual sizes from 16 to 256 pixels.
QIcon ProgramIcon();

} // namespace quipster
