// An add-in's entry in the host IDE's settings file (VB.INI): the one rule by
// which an add-in becomes known to the host and is loaded at its start. Both
// the add-in's own start-up and the host's Add-In Manager go through it.
#pragma once

#include <QString>
#include <QStringList>

namespace vbide {

// The host's settings file, a private profile file in the host's folder.
inline QString VbIniFileName() { return QStringLiteral("VB.INI"); }
// The section of that file that lists the add-ins.
inline QString AddInsSection() { return QStringLiteral("Add-Ins32"); }

// The full path of VB.INI, as the profile functions resolve it.
QString VbIniPath();

// The value of the add-in's entry ("0" known, "1" loaded at start); empty when
// there is no entry or it has no value.
QString AddInEntry(const QString& classId);
// Class identifiers listed in the add-in section, in file order.
QStringList RegisteredAddIns();
// Whether the entry asks for the add-in at the host's start (value "1").
bool AddInLoadsAtStart(const QString& classId);
// Writes "1" or "0" as the add-in's entry; false when the file could not be
// written (LastWriteFailure() says why).
bool SetAddInLoadsAtStart(const QString& classId, bool loadAtStart);

enum class Registration {
    Registered,        // the entry was written now, with "0" (known, not loaded at start)
    AlreadyRegistered, // an entry with a value was there and is kept as it is
    Failed,            // the entry was missing and the file could not be written
};

// Registers `classId` in the add-in section when it is not registered yet (no
// file, no key or an empty value). An existing value is never changed. Opens no
// window and reports nothing itself; on Failed, `reason` (when given) says why
// the file could not be written, as words that can follow a colon ("the folder
// ... cannot be written: Permission denied").
Registration RegisterAddIn(const QString& classId, QString* reason = nullptr);

// Why the last write of the settings file in this thread failed, in the same
// words; "the file could not be written" when the desktop layer did not say.
QString LastWriteFailure();

} // namespace vbide
