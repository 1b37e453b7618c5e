#include "frmAbout.h"

#include "accessibility.h"
#include "desktop.h"
#include "fonts.h"
#include "place.h"
#include "syscolor.h"
#include "twips.h"
#include "window_place.h"
#include "wizard_widgets.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace {

// The button-face colour: the box's own background.
constexpr quint32 kSysButtonFace = 0x8000000Fu;

// A label of the box sized to its text in `font`.
SysLabel* Fitted(SysLabel* label, const QFont& font)
{
    label->setFont(font);
    label->adjustSize();
    return label;
}

} // namespace

frmAbout::frmAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About Tolva Message Box Wizard"));
    setFont(platform::DesignFont(QStringLiteral("MS Sans Serif"), 8.25));
    setFixedSize(platform::TwipsSize(5715, 2115));

    using platform::Place;
    auto* frame = Place<QFrame>(this, QStringLiteral("Frame1"), QRect(30, -60, 5655, 2145));
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);

    // The outer border of the box.
    auto* border = new QFrame(this);
    border->setFrameStyle(QFrame::Panel | QFrame::Raised);
    border->setLineWidth(1);
    border->setGeometry(rect());
    border->setAttribute(Qt::WA_TransparentForMouseEvents);
    platform::MarkDecorative(border);

    auto* icon = Place<QLabel>(frame, QStringLiteral("imgIcon"), QRect(180, 240, 480, 480));
    icon->setPixmap(pictures::ProgramIcon().pixmap(QSize(32, 32)));
    icon->setAccessibleName(QStringLiteral("Tolva Message Box Wizard icon"));

    const QFont titleFont = platform::DesignFont(QStringLiteral("Times New Roman"), 24, true, true);
    const QString title = QStringLiteral("Message Box Wizard");
    lblTitleShadow = Fitted(Place<SysLabel>(frame, QStringLiteral("lblTitleShadow"), QRect(885, 210, 0, 0), title,
                                            platform::kSysButtonShadow),
                            titleFont);
    // The title is drawn in the window-background colour, lighter than the box
    // under a classic or light theme. Under a dark theme that colour is darker
    // than the box and the title would vanish into its shadow; the window-text
    // colour keeps it readable there.
    const QPalette& pal = palette();
    const bool darkTheme = pal.color(QPalette::Base).lightness() < pal.color(QPalette::Window).lightness();
    lblTitle = Fitted(Place<SysLabel>(frame, QStringLiteral("lblTitle"), QRect(855, 180, 0, 0), title,
                                      darkTheme ? platform::kSysWindowText : platform::kSysWindowBackground),
                      titleFont);

    const QFont nameFont = platform::DesignFont(QStringLiteral("MS Sans Serif"), 9.75, true);
    const QString name = QStringLiteral("Tolva Message Box Wizard");
    lblNameHighlight = Fitted(Place<SysLabel>(frame, QStringLiteral("lblNameHighlight"), QRect(1125, 825, 0, 0), name,
                                              platform::k3DHighlight),
                              nameFont);
    lblNameShadow = Fitted(Place<SysLabel>(frame, QStringLiteral("lblNameShadow"), QRect(1155, 855, 0, 0), name,
                                           platform::kSysButtonShadow),
                           nameFont);
    lblName = Fitted(Place<SysLabel>(frame, QStringLiteral("lblName"), QRect(1140, 840, 0, 0), name, kSysButtonFace),
                     nameFont);

    Line1 = Place<SysShape>(frame, QStringLiteral("Line1"), QRect(300, 1320, 5040, 15), platform::kSysButtonShadow);
    Line2 = Place<SysShape>(frame, QStringLiteral("Line2"), QRect(300, 1335, 5040, 15), platform::k3DHighlight);
    // The shadows and highlights repeat the texts for the eye only.
    for (QWidget* drawing : std::initializer_list<QWidget*>{lblTitleShadow, lblNameHighlight, lblNameShadow, Line1, Line2})
        platform::MarkDecorative(drawing);

    lblAuthor = Place<QLabel>(frame, QStringLiteral("lblAuthor"), QRect(300, 1440, 4400, 210),
                              QStringLiteral("Written by the Tolva team."));
    lblContact = Place<QLabel>(frame, QStringLiteral("lblContact"), QRect(300, 1680, 4400, 210),
                               QStringLiteral("Contact: tolva-team@example.invalid"));

    cmdOK = Place<QPushButton>(frame, QStringLiteral("cmdOK"), QRect(4860, 1680, 675, 315), QStringLiteral("OK"));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    // Centred on the screen, whole twips, the fraction dropped.
    platform::CentreOnScreen(*this);
}
