// The add-in's start-up routine and the information it gives the desktop.
#pragma once

#include "desktop.h"
#include "registration.h"

#include <QString>

namespace addin {

// The add-in's entry in the host IDE's settings file.
inline const QString kClassId = QStringLiteral("TolvaMsgBox.clsConnector");

// What the add-in tells the desktop about itself: product name, title,
// description and version 1.00.
platform::AppInfo AddInInfo();

// Runs first at every start of the add-in, whether the host IDE loads it or
// the user runs the program: registers the connector's class in the host IDE's
// settings file when it is not registered yet (vbide::RegisterAddIn). An
// existing value is never changed. Opens no window and tells nobody: the
// result (and on failure, in `reason`, why) is for the program run by itself,
// which reports it.
vbide::Registration StartUp(QString* reason = nullptr);

} // namespace addin
