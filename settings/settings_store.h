// The wizard's per-user settings: the stored layout (application, sections,
// keys), the reading of numbers back from stored texts, the window position
// rules and the recent-entry lists of the step-3 combo boxes.
#pragma once

#include "msgbox_model.h"

#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringView>

class QComboBox;

namespace settings {

using msgbox::Int16;

// The stored layout. Whatever one build writes, another must read.
inline const QString kAppName = QStringLiteral("Tolva Message Box Wizard");
inline const QString kSectionOptions = QStringLiteral("Options");
inline const QString kSectionSettings = QStringLiteral("Settings");
inline const QString kSectionTitles = QStringLiteral("Titles");
inline const QString kSectionHelpFiles = QStringLiteral("Help Files");

inline const QString kKeySaveWindowPos = QStringLiteral("Save Window Position");
inline const QString kKeyUseSettings = QStringLiteral("Use Settings");
inline const QString kKeyUseVariables = QStringLiteral("Use Variables");
inline const QString kKeyDeclareVariables = QStringLiteral("Declare Variables");
inline const QString kKeyFinishOption = QStringLiteral("Finish Option");
inline const QString kKeyMaxItems = QStringLiteral("Max Items");
inline const QString kKeyWindowPosition = QStringLiteral("Window Position");
inline const QString kKeyIcon = QStringLiteral("Icon");
inline const QString kKeyButtons = QStringLiteral("Buttons");
inline const QString kKeyDefaultButton = QStringLiteral("Default Button");
inline const QString kKeyHelpContextID = QStringLiteral("Help Context ID");
inline const QString kKeySystemModal = QStringLiteral("System Modal");

// The leading number of a text: blanks, tabs and line feeds are ignored
// wherever they stand; then an optional sign, digits, optionally a full stop
// and more digits; reading stops at the first character that cannot continue
// the number. No digits there gives 0. Neither an exponent ("1e3" gives 1) nor
// a hexadecimal or octal prefix ("&H10" gives 0) is read: the wizard never
// writes them. Digits after the point alone count (".5" gives 0.5). A number
// too large for a double gives an infinity of its sign.
double LeadingNumber(QStringView text);
// Whether the text has digits where LeadingNumber reads them.
bool HasLeadingNumber(QStringView text);

// Rounds to the nearest integer, halves to the even neighbour, saturating at
// the 32-bit signed range.
qint32 RoundHalfEven(double value);

// A stored integer as the wizard reads it back (16-bit signed): its leading
// number, rounded half to even, then clamped to -32768 .. 32767.
Int16 ToInt16(const QString& text);

// Reads a value of the wizard's store; a missing key or section gives the default.
QString ReadSetting(const QString& section, const QString& key, const QString& defaultValue);
Int16 ReadInt16(const QString& section, const QString& key, Int16 defaultValue);
// Writes a value; on failure the user is told (once per run of the program)
// and false is returned. The wizard stays usable either way.
bool WriteSetting(const QString& section, const QString& key, const QString& value);
// Deletes a section; failure is ignored.
void DeleteSection(const QString& section);
// Forgets that the user was told about a failing store, so that the next
// failing write tells again (a new run of the program starts this way).
void ResetStoreFailureNotice();
// Where the Qt desktop keeps the wizard's settings, as the failure notice names it.
QString StoreLocation();

// The most entries a recent-entry list may be set to keep (the options
// dialog's range is 0 to this).
inline constexpr Int16 kMaxItemsLimit = 20;
inline constexpr Int16 kMaxItemsDefault = 5;
// "Max Items" as the wizard reads it: a text without a number counts as
// missing (the default 5, since 0 would drop both stored lists at the next
// unload); a number outside 0 .. 20 stands for the nearer end.
Int16 ReadMaxItems();

// Window position rules, all in twips.
// Split at the first comma; each side is read as its leading number and
// rounded half to even. A text without a comma is all left edge, top 0.
QPoint ParseWindowPosition(const QString& text);
// Lower bound 0 first, then upper bound screen - window, so a window larger
// than the screen ends at a negative coordinate.
QPoint ClampWindowPosition(QPoint position, QSize screen, QSize window);
QString FormatWindowPosition(QPoint position);                // "left,top"

// Recent-entry lists.
Int16 LesserOf(Int16 a, Int16 b);
// Brings the list of `combo` up to date with its edit text (the update of a
// list when the user leaves the combo box).
void MaintainItemList(QComboBox* combo, Int16 maxItems);
// Writes the first LesserOf(maxItems, count) entries under keys 0, 1, ...
void SaveItemList(const QComboBox* combo, const QString& section, Int16 maxItems);
// Appends keys 0 .. maxItems - 1 of `section` that are not empty; the edit
// text and the selection of the combo box stay as they were.
void LoadItemList(QComboBox* combo, const QString& section, Int16 maxItems);

} // namespace settings
