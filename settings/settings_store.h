// Reading and writing the wizard's values in the per-user store, and telling
// the user, once a run, when the store cannot be written.
#pragma once

#include "desktop.h"
#include "settings_layout.h"

#include <QList>
#include <QString>

namespace settings {

// Reads a value of the wizard's store; a missing key or section gives the default.
QString ReadSetting(const QString& section, const QString& key, const QString& defaultValue);
Int16 ReadInt16(const QString& section, const QString& key, Int16 defaultValue);
// "Max Items" as the wizard reads it: a text without a number counts as
// missing (the default 5, since 0 would drop both stored lists at the next
// unload); a number outside 0 .. 20 stands for the nearer end.
Int16 ReadMaxItems();
// "Code Form" as the wizard reads it: kCodeFormLibreOffice where the stored
// value is 1, else (absent, another number, no number) kCodeFormVisualBasic.
Int16 ReadCodeForm();

// The changes of one save, in their order, written to the store at once.
class SettingsWrite {
public:
    SettingsWrite& Write(const QString& section, const QString& key, const QString& value);
    // Deleting a section that is not there is no failure.
    SettingsWrite& DeleteSection(const QString& section);
    // Writes the changes with one write of the store. On failure the user is
    // told (once per run of the program) and false is returned; the wizard
    // stays usable either way.
    bool Commit();

private:
    QList<platform::SettingChange> mChanges;
};

// A single value written at once, as SettingsWrite does.
bool WriteSetting(const QString& section, const QString& key, const QString& value);

// Forgets that the user was told about a failing store, so that the next
// failing write tells again (a new run of the program starts this way).
void ResetStoreFailureNotice();
// Where the Qt desktop keeps the wizard's settings, as the failure notice names it.
QString StoreLocation();

} // namespace settings
