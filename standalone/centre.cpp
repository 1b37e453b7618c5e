#include "centre.h"

#include "desktop.h"
#include "twips.h"

#include <QWidget>

#include <cmath>

namespace quipster {

QPoint CentredPosition(QSize screenTwips, QSize windowTwips)
{
    const double left = screenTwips.width() / 2.0 - windowTwips.width() / 2.0;
    const double top = screenTwips.height() / 2.0 - windowTwips.height() / 2.0;
    return QPoint(static_cast<int>(std::lround(left / platform::kTwipsPerPixel)),
                  static_cast<int>(std::lround(top / platform::kTwipsPerPixel)));
}

void CentreOnScreen(QWidget& window)
{
    const QSize outer = window.frameGeometry().size();
    const QSize outerTwips(platform::Twips(outer.width()), platform::Twips(outer.height()));
    window.move(CentredPosition(platform::Desktop().ScreenSizeTwips(), outerTwips));
}

} // namespace quipster
