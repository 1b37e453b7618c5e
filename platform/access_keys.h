// Captions with access keys ("&Yes") as a screen reader says them ("Yes").
#pragma once

#include <QString>

namespace platform {

// `caption` without its access key marks; "&&" stays as one "&".
QString WithoutAccessKeys(QString caption);

} // namespace platform
