// Positions and sizes in the windows' designs are twips: 15 twips per
// device-independent pixel (1440 per inch at 96 logical dots per inch).
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QtGlobal>

#include <cmath>
#include <limits>

namespace platform {

inline constexpr int kTwipsPerPixel = 15;

// Twips to device-independent pixels, rounded to the nearest pixel.
inline int Px(int twips) { return static_cast<int>(std::lround(twips / double(kTwipsPerPixel))); }
inline int Twips(int pixels) { return pixels * kTwipsPerPixel; }

inline QRect TwipsRect(int left, int top, int width, int height)
{
    return QRect(Px(left), Px(top), Px(width), Px(height));
}
inline QSize TwipsSize(int width, int height) { return QSize(Px(width), Px(height)); }
inline QPoint TwipsPoint(int left, int top) { return QPoint(Px(left), Px(top)); }

// A coordinate worked out in 64 bits, brought back to the nearest value that
// 32 bits hold.
inline qint32 Saturate(qint64 value)
{
    if (value < std::numeric_limits<qint32>::min())
        return std::numeric_limits<qint32>::min();
    if (value > std::numeric_limits<qint32>::max())
        return std::numeric_limits<qint32>::max();
    return qint32(value);
}

} // namespace platform
