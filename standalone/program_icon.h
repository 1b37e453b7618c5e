// The program's own icon (the SVG picture of its desktop entry, built in) and
// the information about the program that its windows show.
#pragma once

#include "desktop.h"

#include <QIcon>

namespace quipster {

// The icon with the picture at the usual sizes from 16 to 256 pixels.
QIcon ProgramIcon();

// Name, title, description and version of Quipster32, for InitDesktop.
platform::AppInfo ProgramInfo();

} // namespace quipster
