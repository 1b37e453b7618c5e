#include "settings_store.h"

#include "leading_number.h"
#include "user_settings.h"

#include <QDir>

#include <algorithm>

namespace settings {

namespace {

// Set once the user has been told that the store cannot be written.
bool gToldAboutFailingStore = false;

void TellAboutFailingStore()
{
    if (gToldAboutFailingStore)
        return;
    gToldAboutFailingStore = true;
    const QString prompt =
        QStringLiteral("Your wizard settings could not be saved to %1. The wizard keeps working, "
                       "but these settings will not be remembered.")
            .arg(StoreLocation());
    platform::Desktop().MsgBox(prompt, 48);   // exclamation, OK only, the program's title
}

} // namespace

QString ReadSetting(const QString& section, const QString& key, const QString& defaultValue)
{
    return platform::Desktop().GetSetting(kAppName, section, key, defaultValue);
}

Int16 ReadInt16(const QString& section, const QString& key, Int16 defaultValue)
{
    return ToInt16(ReadSetting(section, key, QString::number(defaultValue)));
}

Int16 ReadMaxItems()
{
    const QString text =
        ReadSetting(kSectionOptions, kKeyMaxItems, QString::number(kMaxItemsDefault));
    if (!HasLeadingNumber(text))
        return kMaxItemsDefault;
    const Int16 n = ToInt16(text);
    return n < 0 ? Int16(0) : n > kMaxItemsLimit ? kMaxItemsLimit : n;
}

Int16 ReadCodeForm()
{
    return ReadInt16(kSectionOptions, kKeyCodeForm, kCodeFormVisualBasic) == kCodeFormLibreOffice
        ? kCodeFormLibreOffice : kCodeFormVisualBasic;
}

SettingsWrite& SettingsWrite::Write(const QString& section, const QString& key, const QString& value)
{
    mChanges.append({section, key, value, false});
    return *this;
}

SettingsWrite& SettingsWrite::DeleteSection(const QString& section)
{
    mChanges.append({section, QString(), QString(), true});
    return *this;
}

bool SettingsWrite::Commit()
{
    // A failed deletion is ignored: the writes that follow it decide whether
    // the user hears of a failing store.
    const bool deletionsOnly = std::all_of(mChanges.cbegin(), mChanges.cend(),
                                           [](const platform::SettingChange& change) { return change.deleteSection; });
    const bool written = platform::Desktop().SaveSettings(kAppName, mChanges) || deletionsOnly;
    mChanges.clear();
    if (!written)
        TellAboutFailingStore();
    return written;
}

bool WriteSetting(const QString& section, const QString& key, const QString& value)
{
    return SettingsWrite().Write(section, key, value).Commit();
}

void ResetStoreFailureNotice()
{
    gToldAboutFailingStore = false;
}

QString StoreLocation()
{
    const QString path = platform::UserSettingsFilePath(kAppName);
    if (path.isEmpty())
        return QStringLiteral("the settings store");
    return QDir::toNativeSeparators(path);
}

} // namespace settings
