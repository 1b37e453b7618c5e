// Where the wizard keeps its settings in the per-user store: the application
// name, the sections and the keys. Whatever one build writes, another must read.
#pragma once

#include "msgbox_model.h"

#include <QString>

namespace settings {

using msgbox::Int16;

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
inline const QString kKeyCodeForm = QStringLiteral("Code Form");
inline const QString kKeyWindowPosition = QStringLiteral("Window Position");
inline const QString kKeyIcon = QStringLiteral("Icon");
inline const QString kKeyButtons = QStringLiteral("Buttons");
inline const QString kKeyDefaultButton = QStringLiteral("Default Button");
inline const QString kKeyHelpContextID = QStringLiteral("Help Context ID");
inline const QString kKeySystemModal = QStringLiteral("System Modal");

// The most entries a recent-entry list may be set to keep (the options
// dialog's range is 0 to this).
inline constexpr Int16 kMaxItemsLimit = 20;
inline constexpr Int16 kMaxItemsDefault = 5;

// "Code Form": the Basic the code is written for. Only 1 means LibreOffice
// Basic; an absent key or any other value means Visual Basic, the default.
inline constexpr Int16 kCodeFormVisualBasic = 0;
inline constexpr Int16 kCodeFormLibreOffice = 1;
} // namespace settings
