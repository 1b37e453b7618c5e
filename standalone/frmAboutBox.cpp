#include "frmAboutBox.h"

#include "window_place.h"
#include "accessibility.h"
#include "desktop.h"
#include "fonts.h"
#include "memory_text.h"
#include "place.h"
#include "twips.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

using quipster::MemoryText;

namespace {

// The box keeps its own light grey, so its texts are painted black on it
// whatever the desktop's colour scheme is.
const QColor kBackground(192, 192, 192);
const QColor kText(Qt::black);

// Paints `line`, a bare frame, in `colour`.
QFrame* Painted(QFrame* line, const QColor& colour)
{
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, colour);
    line->setPalette(palette);
    line->setAutoFillBackground(true);
    return line;
}

} // namespace

frmAboutBox::frmAboutBox(QWidget* mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                              | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                              | Qt::MSWindowsFixedSizeDialogHint)
{
    BuildWindow();
    Load();
}

void frmAboutBox::BuildWindow()
{
    setObjectName(QStringLiteral("frmAboutBox"));
    setFont(platform::DesignFont(QStringLiteral("MS Sans Serif"), 8.25));
    QPalette colours = palette();
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        colours.setColor(group, QPalette::Window, kBackground);
        colours.setColor(group, QPalette::WindowText, kText);
    }
    colours.setColor(QPalette::Disabled, QPalette::Window, kBackground);
    setPalette(colours);
    setAutoFillBackground(true);
    setFixedSize(platform::TwipsSize(5100, 3840));

    using platform::Place;
    AboutIcon = Place<QLabel>(this, QStringLiteral("AboutIcon"), QRect(240, 240, 480, 480));
    lblProgram = Place<QLabel>(this, QStringLiteral("lblProgram"), QRect(1080, 240, 3855, 255),
                               QStringLiteral("Description, Ver"));
    // The etched separator: a grey line one pixel high over a white line two
    // pixels high.
    Line2 = Painted(Place<QFrame>(this, QStringLiteral("Line2"), QRect(1080, 2385, 4920 - 1080, 15)),
                    QColor(128, 128, 128));
    Line1 = Painted(Place<QFrame>(this, QStringLiteral("Line1"), QRect(1095, 2400, 4920 - 1095, 30)),
                    QColor(255, 255, 255));
    Label3 = Place<QLabel>(this, QStringLiteral("Label3"), QRect(1080, 2520, 2895, 255),
                           QStringLiteral("Physical Memory Available to Windows:"));
    lblMemory = Place<QLabel>(this, QStringLiteral("lblMemory"), QRect(4080, 2520, 855, 255), QStringLiteral("Memory"));
    Label5 = Place<QLabel>(this, QStringLiteral("Label5"), QRect(1080, 2820, 1455, 255),
                           QStringLiteral("System Resources:"));
    lblResorces = Place<QLabel>(this, QStringLiteral("lblResorces"), QRect(4080, 2820, 855, 255),
                                QStringLiteral("FreeRes"));
    AboutIcon->setAccessibleName(QStringLiteral("Program icon"));
    lblMemory->setAccessibleDescription(QStringLiteral("Physical memory available to Windows"));
    platform::MarkDecorative(Line1);
    platform::MarkDecorative(Line2);
    Label5->hide();
    lblResorces->hide();

    cmdOK = Place<QPushButton>(this, QStringLiteral("cmdOK"), QRect(3840, 3320, 1095, 330), QStringLiteral("OK"));
    cmdOK->setDefault(true);
    cmdOK->setFocus();
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
}

void frmAboutBox::Load()
{
    const platform::AppInfo info = platform::Desktop().Application();
    setWindowTitle(QStringLiteral("About ") + info.title);
    if (QWidget* main = parentWidget())
        AboutIcon->setPixmap(main->windowIcon().pixmap(AboutIcon->size()));
    lblProgram->setText(QStringLiteral("%1, %2.%3").arg(info.description).arg(info.major).arg(info.minor));
    lblMemory->setText(MemoryText(platform::Desktop().TotalPhysicalMemory(), QLocale()));
    FitCaptions();
    platform::CentreOnScreen(*this, platform::CentreRule::NearestPixel);
}

void frmAboutBox::FitCaptions()
{
    // The labels were drawn for a narrower font and for memory figures of a
    // few megabytes: a label grows to the right to show its whole text (never
    // into the next label of its row), and when it then passes the right edge
    // of the program line, the box grows with it, taking the separator and OK
    // along.
    const int rightEdge = lblProgram->geometry().right();
    int extra = 0;
    for (QLabel* label : {lblProgram, Label3, lblMemory}) {
        platform::FitCaption(label, platform::CaptionRoom::PastParentEdge);
        extra = std::max(extra, label->geometry().right() - rightEdge);
    }
    if (extra <= 0)
        return;
    for (QWidget* widget : {static_cast<QWidget*>(Line2), static_cast<QWidget*>(Line1)})
        widget->resize(widget->width() + extra, widget->height());
    cmdOK->move(cmdOK->x() + extra, cmdOK->y());
    setFixedSize(width() + extra, height());
}
