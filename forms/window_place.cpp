#include "window_place.h"

#include "desktop.h"
#include "twips.h"

#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cmath>
#include <limits>

namespace platform {

QSize OuterSize(const QWidget& window)
{
    // The native window knows its frame as soon as the window manager has
    // framed it; QWidget::frameGeometry() may lag behind until the next move.
    if (const QWindow* handle = window.windowHandle()) {
        const QMargins frame = handle->frameMargins();
        return window.size().grownBy(frame);
    }
    return window.frameGeometry().size();
}

namespace {

QSize ToTwips(QSize pixels)
{
    return QSize(Twips(pixels.width()), Twips(pixels.height()));
}

// Watches a freshly placed window while its frame settles, and places it
// again by each new outer size. Lives as a child of the window, a few seconds.
class FramedPlacement : public QObject {
public:
    static inline const QString kName = QStringLiteral("FramedPlacement");

    FramedPlacement(QWidget& window, Placement placement, QSize outer)
        : QObject(&window), mWindow(&window), mPlacement(std::move(placement)), mOuter(outer)
    {
        setObjectName(kName);
        window.installEventFilter(this);
        // A window that is never framed (no window manager, no frame) is
        // left alone after a while.
        QTimer::singleShot(kPatienceMs, this, [this] { deleteLater(); });
        mPoll.setInterval(kPollMs);
        connect(&mPoll, &QTimer::timeout, this, &FramedPlacement::Check);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == mWindow) {
            switch (event->type()) {
            case QEvent::Show:
                mPoll.start();
                Check();
                break;
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Paint:
            case QEvent::WindowActivate:
                Check();
                break;
            case QEvent::Hide:
                mPoll.stop();
                break;
            default:
                break;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static constexpr int kPatienceMs = 3000;
    static constexpr int kPollMs = 25;

    void Check()
    {
        if (!mWindow || !mWindow->isVisible())
            return;
        const QSize outer = OuterSize(*mWindow);
        if (outer == mOuter || outer.isEmpty())
            return;
        // Placed anew whenever the outer size settles differently (a window
        // manager may report the frame in steps); only the frame changes it.
        mOuter = outer;
        // The frame arrives right after the window is mapped, before the user
        // can have moved it. Depending on how the window manager honoured the
        // first position, framing moves the client or the frame; either way
        // the window is placed anew.
        // The widget's own idea of its frame may lag behind the native
        // window's until its next move; QWidget::move() would then place the
        // client where the frame belongs. The native window knows its frame.
        const QPoint at = mPlacement(ToTwips(outer));
        const QRect client = mWindow->geometry();
        const QRect frame = mWindow->frameGeometry();
        const QMargins known(client.left() - frame.left(), client.top() - frame.top(),
                             frame.right() - client.right(), frame.bottom() - client.bottom());
        if (known == mWindow->windowHandle()->frameMargins())
            mWindow->move(at);
        else
            mWindow->windowHandle()->setFramePosition(at);
    }

    QPointer<QWidget> mWindow;
    Placement mPlacement;
    QSize mOuter;
    QTimer mPoll;
};

} // namespace

void PlaceWindow(QWidget& window, const Placement& placement)
{
    // Placing the window again supersedes a placement still waiting.
    for (QObject* waiting : window.findChildren<QObject*>(FramedPlacement::kName, Qt::FindDirectChildrenOnly))
        delete waiting;
    const QSize outer = OuterSize(window);
    window.move(placement(ToTwips(outer)));
    new FramedPlacement(window, placement, outer);
}

QPoint CentredTwips(QSize screenTwips, QSize windowTwips)
{
    const qint64 dx = qint64(screenTwips.width()) - qint64(windowTwips.width());
    const qint64 dy = qint64(screenTwips.height()) - qint64(windowTwips.height());
    // Integer division truncates toward zero.
    return QPoint(Saturate(dx / 2), Saturate(dy / 2));
}

QPoint CentredPixelsRounded(QSize screenTwips, QSize windowTwips)
{
    const double left = screenTwips.width() / 2.0 - windowTwips.width() / 2.0;
    const double top = screenTwips.height() / 2.0 - windowTwips.height() / 2.0;
    return QPoint(static_cast<int>(std::lround(left / kTwipsPerPixel)),
                  static_cast<int>(std::lround(top / kTwipsPerPixel)));
}

void CentreOnScreen(QWidget& window, CentreRule rule)
{
    PlaceWindow(window, [rule](QSize outerTwips) {
        const QSize screen = Desktop().ScreenSizeTwips();
        if (rule == CentreRule::NearestPixel)
            return CentredPixelsRounded(screen, outerTwips);
        const QPoint at = CentredTwips(screen, outerTwips);
        return QPoint(Px(at.x()), Px(at.y()));
    });
}

void FitCaption(QWidget* control, CaptionRoom limit)
{
    const int needed = control->sizeHint().width();
    if (needed <= control->width())
        return;
    const QWidget* parent = control->parentWidget();
    const QRect inside = parent->contentsRect();
    const auto* label = qobject_cast<const QLabel*>(control);
    const bool toLeft = label && (label->alignment() & Qt::AlignRight);

    // The room up to the parent's inner edge (unless the caller makes room
    // beyond it), and not over a sibling that shares the control's row on the
    // side it grows to.
    const QRect at = control->geometry();
    int room = std::numeric_limits<int>::max();
    if (limit == CaptionRoom::InsideParent)
        room = toLeft ? at.right() + 1 - inside.left() : inside.right() + 1 - at.left();
    for (const QWidget* other : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (other == control || !other->isVisibleTo(parent) || other->y() >= at.bottom() + 1
            || at.y() >= other->geometry().bottom() + 1)
            continue;
        if (toLeft && other->geometry().right() < at.left())
            room = qMin(room, at.right() - other->geometry().right());
        else if (!toLeft && other->x() > at.right())
            room = qMin(room, other->x() - at.left());
    }
    const int width = qMax(at.width(), qMin(needed, room));
    if (toLeft)
        control->setGeometry(at.right() + 1 - width, at.y(), width, at.height());
    else
        control->resize(width, at.height());
}

} // namespace platform
