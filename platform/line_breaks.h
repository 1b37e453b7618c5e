// Line breaks at the boundary between Qt's editors (LF) and the programs'
// texts (CR LF).
#pragma once

#include <QString>

namespace platform {

// Every line break (CR LF, a lone CR, a lone LF, and the editors' line and
// paragraph separators U+2028 and U+2029) as one LF.
QString ToLf(QString text);
// Every line break, as ToLf finds them, as CR LF.
QString ToCrLf(QString text);

} // namespace platform
