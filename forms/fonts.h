// Fonts named in the designs map to metric-compatible free fonts.
#pragma once

#include <QFont>
#include <QString>

namespace platform {

// Registers "MS Sans Serif" -> Liberation Sans and "Times New Roman" ->
// Liberation Serif once; call after the application object exists.
void RegisterFontSubstitutions();

// A font by its design name and point size.
QFont DesignFont(const QString& family, qreal pointSize, bool bold = false, bool italic = false);

} // namespace platform
