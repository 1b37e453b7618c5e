// The recent-entry lists of the wizard's step-3 combo boxes (titles, help
// files): how a list takes a new entry, and how it is stored.
#pragma once

#include "settings_store.h"

#include <QString>
#include <QStringList>

namespace settings {

Int16 LesserOf(Int16 a, Int16 b);
// `items` brought up to date with the text the user left in the combo box:
// an entry equal to the text makes way for it, the entry at index
// maxItems - 1 is dropped to make room, and the text goes first. An empty
// text changes nothing.
QStringList MaintainedItemList(QStringList items, const QString& text, Int16 maxItems);
// The list to save when another program (the add-in's wizard and
// msgbox-wizard, say) may have saved the same list since this one was loaded:
// the entries of `shown` that the user put at the top in this window
// (`used`), in the order shown, then the entries that the store holds now
// (`stored`) that are not among them. Each program's own choices come first;
// what the other saved meanwhile is kept below them.
QStringList MergedItemList(const QStringList& shown, const QStringList& used, const QStringList& stored);
// Adds the writes of the first LesserOf(maxItems, count) entries under keys
// 0, 1, ... to `save`.
void SaveItemList(const QStringList& items, const QString& section, Int16 maxItems, SettingsWrite& save);
// The entries under keys 0 .. maxItems - 1 of `section` that are not empty.
QStringList LoadItemList(const QString& section, Int16 maxItems);

} // namespace settings
