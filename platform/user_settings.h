// The per-user settings store: one INI file per application name in the user's
// configuration folder, one group per section.
#pragma once

#include "desktop.h"

#include <QList>
#include <QString>

namespace platform {

// "<GenericConfigLocation>/<application>.ini"; empty for an unusable name.
QString UserSettingsFilePath(const QString& app);

QString ReadUserSetting(const QString& app, const QString& section, const QString& key,
                        const QString& defaultValue);
// False when the store could not be written; nothing is changed then.
bool WriteUserSetting(const QString& app, const QString& section, const QString& key,
                      const QString& value);
// False when the section did not exist or the store could not be written.
bool DeleteUserSection(const QString& app, const QString& section);
// Applies the changes in order and writes the file once. False when it could
// not be written; nothing is changed then.
bool WriteUserSettings(const QString& app, const QList<SettingChange>& changes);

} // namespace platform
