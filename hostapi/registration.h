// An add-in's entry in the host IDE's settings file (VB.INI): the one rule by
// which an add-in becomes known to the host. Both the add-in's own start-up
// and the host's Add-In Manager register through it.
#pragma once

#include <QString>

namespace vbide {

enum class Registration {
    Registered,        // the entry was written now, with "0" (known, not loaded at start)
    AlreadyRegistered, // an entry with a value was there and is kept as it is
    Failed,            // the entry was missing and the file could not be written
};

// The full path of the host's settings file, as the profile functions resolve it.
QString SettingsFilePath();

// Registers `classId` in the settings file's add-in section when it is not
// registered yet (no file, no key or an empty value). An existing value is
// never changed. Opens no window and reports nothing itself; on Failed,
// `reason` (when given) says why the file could not be written, as words that
// can follow a colon ("the folder ... cannot be written: Permission denied").
Registration RegisterAddIn(const QString& classId, QString* reason = nullptr);

// Why the last write of the settings file in this thread failed, in the same
// words; "the file could not be written" when the desktop layer did not say.
QString LastWriteFailure();

} // namespace vbide
