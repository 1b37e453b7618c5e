#include "item_lists.h"

#include <limits>

namespace settings {

Int16 LesserOf(Int16 a, Int16 b)
{
    return a < b ? a : b;
}

QStringList MaintainedItemList(QStringList items, const QString& text, Int16 maxItems)
{
    if (text.isEmpty())
        return items;
    // At most one entry equal to the text makes way for it.
    const qsizetype same = items.indexOf(text);
    if (same >= 0)
        items.removeAt(same);
    // The cap removes the entry at index maxItems - 1, and only that one.
    const qsizetype k = qsizetype(maxItems) - 1;
    if (items.size() > k && k > -1)
        items.removeAt(k);
    items.prepend(text);
    return items;
}

QStringList MergedItemList(const QStringList& shown, const QStringList& used, const QStringList& stored)
{
    QStringList merged;
    for (const QString& entry : shown)
        if (used.contains(entry) && !merged.contains(entry))
            merged.append(entry);
    for (const QString& entry : stored)
        if (!merged.contains(entry))
            merged.append(entry);
    return merged;
}

void SaveItemList(const QStringList& items, const QString& section, Int16 maxItems, SettingsWrite& save)
{
    const Int16 count = items.size() > std::numeric_limits<Int16>::max() ? std::numeric_limits<Int16>::max()
                                                                          : Int16(items.size());
    const int n = LesserOf(maxItems, count);
    for (int i = 0; i < n; ++i)
        save.Write(section, QString::number(i), items.at(i));
}

QStringList LoadItemList(const QString& section, Int16 maxItems)
{
    QStringList items;
    for (int i = 0; i < int(maxItems); ++i) {
        const QString entry = ReadSetting(section, QString::number(i), QString());
        if (!entry.isEmpty())
            items.append(entry);
    }
    return items;
}

} // namespace settings
