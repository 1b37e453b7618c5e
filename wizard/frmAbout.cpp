#include "frmAbout.h"

#include "accessibility.h"
#include "desktop.h"
#include "fonts.h"
#include "syscolor.h"
#include "twips.h"
#include "window_place.h"
#include "wizard_widgets.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

using platform::TwipsPoint;
using platform::TwipsRect;

namespace {

// The button-face colour: the box's own background.
constexpr quint32 kSysButtonFace = 0x8000000Fu;

SysLabel* MakeLabel(const QString& caption, const QString& name, quint32 color, const QFont& font,
                    int left, int top, QWidget* parent)
{
    auto* label = new SysLabel(caption, color, parent);
    label->setObjectName(name);
    label->setFont(font);
    label->move(TwipsPoint(left, top));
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

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    frame->setGeometry(TwipsRect(30, -60, 5655, 2145));

    // The outer border of the box.
    auto* border = new QFrame(this);
    border->setFrameStyle(QFrame::Panel | QFrame::Raised);
    border->setLineWidth(1);
    border->setGeometry(rect());
    border->setAttribute(Qt::WA_TransparentForMouseEvents);
    platform::MarkDecorative(border);

    auto* icon = new QLabel(frame);
    icon->setObjectName(QStringLiteral("imgIcon"));
    icon->setGeometry(TwipsRect(180, 240, 480, 480));
    icon->setPixmap(pictures::ProgramIcon().pixmap(QSize(32, 32)));
    icon->setAccessibleName(QStringLiteral("Tolva Message Box Wizard icon"));

    const QFont titleFont = platform::DesignFont(QStringLiteral("Times New Roman"), 24, true, true);
    const QString title = QStringLiteral("Message Box Wizard");
    lblTitleShadow = MakeLabel(title, QStringLiteral("lblTitleShadow"), platform::kSysButtonShadow, titleFont,
                               885, 210, frame);
    // The title is drawn in the window-background colour, lighter than the box
    // under a classic or light theme. Under a dark theme that colour is darker
    // than the box and the title would vanish into its shadow; the window-text
    // colour keeps it readable there.
    const QPalette& pal = palette();
    const bool darkTheme = pal.color(QPalette::Base).lightness() < pal.color(QPalette::Window).lightness();
    lblTitle = MakeLabel(title, QStringLiteral("lblTitle"),
                         darkTheme ? platform::kSysWindowText : platform::kSysWindowBackground, titleFont, 855, 180,
                         frame);

    const QFont nameFont = platform::DesignFont(QStringLiteral("MS Sans Serif"), 9.75, true);
    const QString name = QStringLiteral("Tolva Message Box Wizard");
    lblNameHighlight = MakeLabel(name, QStringLiteral("lblNameHighlight"), platform::k3DHighlight, nameFont,
                                 1125, 825, frame);
    lblNameShadow = MakeLabel(name, QStringLiteral("lblNameShadow"), platform::kSysButtonShadow, nameFont,
                              1155, 855, frame);
    lblName = MakeLabel(name, QStringLiteral("lblName"), kSysButtonFace, nameFont, 1140, 840, frame);

    Line1 = new SysShape(platform::kSysButtonShadow, frame);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setGeometry(TwipsRect(300, 1320, 5040, 15));
    Line2 = new SysShape(platform::k3DHighlight, frame);
    Line2->setObjectName(QStringLiteral("Line2"));
    Line2->setGeometry(TwipsRect(300, 1335, 5040, 15));
    // The shadows and highlights repeat the texts for the eye only.
    for (QWidget* drawing : std::initializer_list<QWidget*>{lblTitleShadow, lblNameHighlight, lblNameShadow, Line1, Line2})
        platform::MarkDecorative(drawing);

    lblAuthor = new QLabel(QStringLiteral("Written by the Tolva team."), frame);
    lblAuthor->setObjectName(QStringLiteral("lblAuthor"));
    lblAuthor->setGeometry(TwipsRect(300, 1440, 4400, 210));
    lblContact = new QLabel(QStringLiteral("Contact: tolva-team@example.invalid"), frame);
    lblContact->setObjectName(QStringLiteral("lblContact"));
    lblContact->setGeometry(TwipsRect(300, 1680, 4400, 210));

    cmdOK = new QPushButton(QStringLiteral("OK"), frame);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(TwipsRect(4860, 1680, 675, 315));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    // Centred on the screen, whole twips, the fraction dropped.
    platform::CentreOnScreen(*this);
}
