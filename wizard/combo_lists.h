// The entries of the step-3 combo boxes as the settings store's lists see
// them: plain lists of texts.
#pragma once

#include <QComboBox>
#include <QSignalBlocker>
#include <QStringList>

inline QStringList ItemTexts(const QComboBox* combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// Appends `texts`; the edit text and the selection stay as they were
// (appending to an empty combo box would select the first entry and show it).
inline void AppendItems(QComboBox* combo, const QStringList& texts)
{
    const QSignalBlocker blocker(combo);
    const int index = combo->currentIndex();
    const QString editText = combo->currentText();
    combo->addItems(texts);
    if (combo->currentIndex() != index) {
        combo->setCurrentIndex(index);
        if (combo->isEditable())
            combo->setEditText(editText);
    }
}

// Makes the entries `texts` with the first one chosen, touching the box
// only as far as the lists differ.
inline void SetItemsFirstChosen(QComboBox* combo, const QStringList& texts)
{
    if (ItemTexts(combo) != texts) {
        const QSignalBlocker blocker(combo);
        combo->clear();
        combo->addItems(texts);
    }
    combo->setCurrentIndex(texts.isEmpty() ? -1 : 0);
}
