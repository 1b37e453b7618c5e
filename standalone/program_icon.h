// The program's own icon: the SVG picture of its desktop entry, built in.
#pragma once

#include <QIcon>

namespace quipster {

// The icon with the picture at the usual sizes from 16 to 256 pixels.
QIcon ProgramIcon();

} // namespace quipster
