// System colours are kept as &H80000000 + n wherever a colour is stored and
// painted through one mapping to the current palette, so dark themes work.
#pragma once

#include <QColor>
#include <QPalette>
#include <QtGlobal>

namespace platform {

inline constexpr quint32 kSysActiveTitleBar = 0x80000002u;
inline constexpr quint32 kSysWindowBackground = 0x80000005u;
inline constexpr quint32 kSysWindowText = 0x80000008u;
inline constexpr quint32 kSysHighlight = 0x8000000Du;
inline constexpr quint32 kSysHighlightText = 0x8000000Eu;
inline constexpr quint32 kSysButtonShadow = 0x80000010u;
inline constexpr quint32 k3DHighlight = 0x80000014u;
inline constexpr quint32 k3DDarkShadow = 0x80000015u;

inline bool IsSystemColor(quint32 value) { return (value & 0x80000000u) != 0; }

// The colour to paint for a stored value: a system colour through the palette,
// anything else as &HBBGGRR (the classic byte order).
inline QColor SystemColor(quint32 value, const QPalette& palette)
{
    if (!IsSystemColor(value))
        return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
    switch (value & 0xFFu) {
    case 0x02: return palette.color(QPalette::Highlight).darker(150);
    case 0x05: return palette.color(QPalette::Base);
    case 0x08: return palette.color(QPalette::Text);
    case 0x0D: return palette.color(QPalette::Highlight);
    case 0x0E: return palette.color(QPalette::HighlightedText);
    case 0x10: return palette.color(QPalette::Dark);
    case 0x14: return palette.color(QPalette::Light);
    case 0x15: return palette.color(QPalette::Shadow);
    default: return palette.color(QPalette::Window);
    }
}

} // namespace platform
