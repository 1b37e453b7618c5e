#include "frmAboutBox.h"

#include "window_place.h"
#include "accessibility.h"
#include "desktop.h"
#include "fonts.h"
#include "memory_text.h"
#include "twips.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace quipster {

using platform::TwipsRect;

namespace {

// The box keeps its own light grey, so its texts are painted black on it
// whatever the desktop's colour scheme is.
const QColor kBackground(192, 192, 192);
const QColor kText(Qt::black);

QLabel* NewLabel(QWidget* parent, const char* name, const QString& caption, QRect geometry)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    label->setAutoFillBackground(false);
    return label;
}

QFrame* NewLine(QWidget* parent, const char* name, const QColor& colour, QRect geometry)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QLatin1String(name));
    line->setGeometry(geometry);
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

    AboutIcon = NewLabel(this, "AboutIcon", QString(), TwipsRect(240, 240, 480, 480));
    lblProgram = NewLabel(this, "lblProgram", QStringLiteral("Description, Ver"),
                          TwipsRect(1080, 240, 3855, 255));
    // The etched separator: a grey line over a white line of width 2.
    Line2 = NewLine(this, "Line2", QColor(128, 128, 128), QRect(platform::TwipsPoint(1080, 2385),
                                                                 QSize(platform::Px(4920 - 1080), 1)));
    Line1 = NewLine(this, "Line1", QColor(255, 255, 255), QRect(platform::TwipsPoint(1095, 2400),
                                                                 QSize(platform::Px(4920 - 1095), 2)));
    Label3 = NewLabel(this, "Label3", QStringLiteral("Physical Memory Available to Windows:"),
                      TwipsRect(1080, 2520, 2895, 255));
    lblMemory = NewLabel(this, "lblMemory", QStringLiteral("Memory"), TwipsRect(4080, 2520, 855, 255));
    Label5 = NewLabel(this, "Label5", QStringLiteral("System Resources:"),
                      TwipsRect(1080, 2820, 1455, 255));
    lblResorces = NewLabel(this, "lblResorces", QStringLiteral("FreeRes"),
                           TwipsRect(4080, 2820, 855, 255));
    AboutIcon->setAccessibleName(QStringLiteral("Program icon"));
    lblMemory->setAccessibleDescription(QStringLiteral("Physical memory available to Windows"));
    platform::MarkDecorative(Line1);
    platform::MarkDecorative(Line2);
    Label5->hide();
    lblResorces->hide();

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(TwipsRect(3840, 3320, 1095, 330));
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

} // namespace quipster
