#include "user_settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>

namespace platform {

QString UserSettingsFilePath(const QString& app)
{
    // The name becomes a file name: it must not lead out of the folder.
    if (app.isEmpty() || app.contains(QLatin1Char('/')) || app.contains(QChar(0)))
        return QString();
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (folder.isEmpty())
        return QString();
    return folder + QLatin1Char('/') + app + QStringLiteral(".ini");
}

namespace {

// Whether the file can be written (or created) at all. QSettings replaces the
// file through a temporary one, which would also succeed on a read-only file.
bool CanWrite(const QString& path)
{
    const QFileInfo file(path);
    if (file.exists())
        return file.isFile() && file.isWritable() && QFileInfo(file.absolutePath()).isWritable();
    QDir folder = file.absoluteDir();
    while (!folder.exists()) {
        if (!folder.cdUp())
            return false;
    }
    return QFileInfo(folder.absolutePath()).isWritable();
}

QString ValueText(const QVariant& value)
{
    // A hand-edited value with bare commas reads as a list.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

// Whether a sync wrote the file. A file with a line that QSettings cannot
// parse reports a format error even when the write went through, and the
// error then hides any later one: read the file back to tell.
template <class Check>
bool Written(const QSettings& store, const QString& path, Check check)
{
    switch (store.status()) {
    case QSettings::NoError: return true;
    case QSettings::AccessError: return false;
    case QSettings::FormatError: break;
    }
    const QSettings after(path, QSettings::IniFormat);
    return check(after);
}

} // namespace

QString ReadUserSetting(const QString& app, const QString& section, const QString& key,
                        const QString& defaultValue)
{
    const QString path = UserSettingsFilePath(app);
    if (path.isEmpty() || key.isEmpty() || !QFileInfo::exists(path))
        return defaultValue;
    QSettings store(path, QSettings::IniFormat);
    store.beginGroup(section);
    const QVariant value = store.value(key);
    return value.isValid() ? ValueText(value) : defaultValue;
}

bool WriteUserSetting(const QString& app, const QString& section, const QString& key,
                      const QString& value)
{
    const QString path = UserSettingsFilePath(app);
    if (path.isEmpty() || key.isEmpty() || !CanWrite(path))
        return false;
    QSettings store(path, QSettings::IniFormat);
    if (!store.isWritable())
        return false;
    store.beginGroup(section);
    store.setValue(key, value);
    store.endGroup();
    store.sync();
    return Written(store, path, [&](const QSettings& after) {
        return ValueText(after.value(section + QLatin1Char('/') + key)) == value;
    });
}

bool DeleteUserSection(const QString& app, const QString& section)
{
    const QString path = UserSettingsFilePath(app);
    if (path.isEmpty() || section.isEmpty() || !QFileInfo::exists(path) || !CanWrite(path))
        return false;
    QSettings store(path, QSettings::IniFormat);
    if (!store.isWritable())
        return false;
    store.beginGroup(section);
    const bool exists = !store.allKeys().isEmpty();
    store.endGroup();
    if (!exists)
        return false;
    store.remove(section);
    store.sync();
    return Written(store, path, [&](const QSettings& after) {
        return !after.childGroups().contains(section);
    });
}

bool WriteUserSettings(const QString& app, const QList<SettingChange>& changes)
{
    const QString path = UserSettingsFilePath(app);
    const bool unnamed = std::any_of(changes.cbegin(), changes.cend(), [](const SettingChange& change) {
        return change.deleteSection ? change.section.isEmpty() : change.key.isEmpty();
    });
    if (path.isEmpty() || unnamed || !CanWrite(path))
        return false;
    QSettings store(path, QSettings::IniFormat);
    if (!store.isWritable())
        return false;
    for (const SettingChange& change : changes) {
        if (change.deleteSection) {
            store.remove(change.section);
        } else {
            store.beginGroup(change.section);
            store.setValue(change.key, change.value);
            store.endGroup();
        }
    }
    store.sync();
    return Written(store, path, [&](const QSettings& after) {
        // Every value that no later deletion took away is in the file.
        for (qsizetype i = 0; i < changes.size(); ++i) {
            const SettingChange& change = changes[i];
            if (change.deleteSection)
                continue;
            bool deletedLater = false;
            for (qsizetype j = i + 1; j < changes.size() && !deletedLater; ++j)
                deletedLater = changes[j].deleteSection && changes[j].section == change.section;
            if (!deletedLater
                && ValueText(after.value(change.section + QLatin1Char('/') + change.key)) != change.value)
                return false;
        }
        return true;
    });
}

} // namespace platform
