#include "x11_windows.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <QHash>
#include <QSet>
#include <QThread>
#include <QWindow>

#include <memory>

#include <xcb/xcb.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
extern "C" {
#include <xdo.h>
}

namespace platform::x11 {

namespace {

// Milliseconds between two looks at the focus while waiting for it.
constexpr int kFocusPollMs = 20;
// The pause libxdo makes between key events, in microseconds.
constexpr useconds_t kKeyDelayUs = 12000;

// The connection of this module: its own, to the display that Qt uses, so
// that nothing here interferes with the toolkit's own traffic.
class Connection {
public:
    static Connection* Get()
    {
        static std::unique_ptr<Connection> instance = [] {
            std::unique_ptr<Connection> connection;
            if (QGuiApplication::platformName() != QLatin1String("xcb"))
                return connection;
            auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
            Display* qtDisplay = x11 ? x11->display() : nullptr;
            const QByteArray name = qtDisplay ? QByteArray(DisplayString(qtDisplay)) : qgetenv("DISPLAY");
            if (Display* display = XOpenDisplay(name.isEmpty() ? nullptr : name.constData()))
                connection.reset(new Connection(display));
            return connection;
        }();
        return instance.get();
    }
    ~Connection() { XCloseDisplay(mDisplay); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    Display* display() const { return mDisplay; }
    ::Window root() const { return DefaultRootWindow(mDisplay); }
    Atom atom(const char* name)
    {
        const QByteArray key(name);
        auto found = mAtoms.constFind(key);
        if (found != mAtoms.constEnd())
            return *found;
        const Atom value = XInternAtom(mDisplay, name, False);
        mAtoms.insert(key, value);
        return value;
    }

private:
    explicit Connection(Display* display) : mDisplay(display) {}
    Display* mDisplay;
    QHash<QByteArray, Atom> mAtoms;
};

// Requests about windows that may be gone at any moment fail with BadWindow;
// while one of these is alive such errors are recorded instead of ending the
// program. A trap inside another keeps its errors to itself.
class ErrorTrap {
public:
    explicit ErrorTrap(Display* display) : mDisplay(display)
    {
        XSync(mDisplay, False);
        mOuterFailed = sFailed;
        sFailed = false;
        mPrevious = XSetErrorHandler(&ErrorTrap::Handler);
    }
    ~ErrorTrap()
    {
        XSync(mDisplay, False);
        XSetErrorHandler(mPrevious);
        sFailed = mOuterFailed;
    }
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

    bool failed()
    {
        XSync(mDisplay, False);
        return sFailed;
    }

private:
    static int Handler(Display*, XErrorEvent*)
    {
        sFailed = true;
        return 0;
    }
    static inline bool sFailed = false;
    Display* mDisplay;
    XErrorHandler mPrevious = nullptr;
    bool mOuterFailed = false;
};

// A property of `window` as raw items of `format` bits; empty when it is
// missing or of another type.
QByteArray Property(Connection& x, ::Window window, Atom property, Atom type, int* format = nullptr)
{
    Atom actualType = 0;
    int actualFormat = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    QByteArray result;
    if (XGetWindowProperty(x.display(), window, property, 0, 1 << 20, False, type, &actualType, &actualFormat,
                           &items, &after, &data) == Success && data) {
        if (actualType == type || type == AnyPropertyType) {
            // Xlib hands 32-bit items as longs.
            const int itemSize = actualFormat == 32 ? int(sizeof(long)) : actualFormat / 8;
            result = QByteArray(reinterpret_cast<const char*>(data), qsizetype(items) * itemSize);
            if (format)
                *format = actualFormat;
        }
    }
    if (data)
        XFree(data);
    return result;
}

QList<::Window> WindowList(Connection& x, ::Window window, const char* property)
{
    const QByteArray raw = Property(x, window, x.atom(property), XA_WINDOW);
    QList<::Window> windows;
    for (qsizetype i = 0; i + qsizetype(sizeof(long)) <= raw.size(); i += qsizetype(sizeof(long)))
        windows.append(::Window(*reinterpret_cast<const unsigned long*>(raw.constData() + i)));
    return windows;
}

bool HasProperty(Connection& x, ::Window window, const char* property)
{
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const bool found = XGetWindowProperty(x.display(), window, x.atom(property), 0, 0, False, AnyPropertyType,
                                          &type, &format, &items, &after, &data) == Success && type != None;
    if (data)
        XFree(data);
    return found;
}

// Whether a window manager that follows the EWMH runs and offers `feature`.
bool ManagerSupports(Connection& x, const char* feature)
{
    ErrorTrap trap(x.display());
    const QList<::Window> check = WindowList(x, x.root(), "_NET_SUPPORTING_WM_CHECK");
    if (check.isEmpty() || WindowList(x, check.first(), "_NET_SUPPORTING_WM_CHECK") != check)
        return false;   // a stale check window of a manager that has ended
    const QByteArray raw = Property(x, x.root(), x.atom("_NET_SUPPORTED"), XA_ATOM);
    const Atom wanted = x.atom(feature);
    for (qsizetype i = 0; i + qsizetype(sizeof(long)) <= raw.size(); i += qsizetype(sizeof(long))) {
        if (Atom(*reinterpret_cast<const unsigned long*>(raw.constData() + i)) == wanted)
            return true;
    }
    return false;
}

::Window Parent(Connection& x, ::Window window)
{
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(x.display(), window, &root, &parent, &children, &count))
        return 0;
    if (children)
        XFree(children);
    return parent;
}

QList<::Window> Children(Connection& x, ::Window window)
{
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    QList<::Window> result;
    if (XQueryTree(x.display(), window, &root, &parent, &children, &count) && children) {
        for (unsigned int i = 0; i < count; ++i)
            result.append(children[i]);
        XFree(children);
    }
    return result;
}

// The client window inside the top-level `top`: the window that carries
// WM_STATE (a window manager puts the client into a frame of its own); `top`
// itself when there is none, as without a window manager.
::Window ClientOf(Connection& x, ::Window top)
{
    if (HasProperty(x, top, "WM_STATE"))
        return top;
    QList<::Window> level = Children(x, top);
    for (int depth = 0; depth < 3 && !level.isEmpty(); ++depth) {
        QList<::Window> next;
        for (::Window child : level) {
            if (HasProperty(x, child, "WM_STATE"))
                return child;
            next += Children(x, child);
        }
        level = next;
    }
    return top;
}

// The ancestor of `window` that is a child of the root (itself when it is one).
::Window TopLevelOf(Connection& x, ::Window window)
{
    ::Window current = window;
    for (int guard = 0; guard < 64 && current; ++guard) {
        const ::Window parent = Parent(x, current);
        if (!parent)
            return 0;
        if (parent == x.root())
            return current;
        current = parent;
    }
    return 0;
}

// The windows of this process, which are never "other programs' windows".
QSet<::Window> OwnWindows()
{
    QSet<::Window> own;
    for (QWindow* window : QGuiApplication::allWindows()) {
        if (window->handle())
            own.insert(::Window(window->winId()));
    }
    return own;
}

bool Viewable(Connection& x, ::Window window)
{
    XWindowAttributes attributes{};
    return XGetWindowAttributes(x.display(), window, &attributes) && attributes.map_state == IsViewable
        && !attributes.override_redirect;
}

// The top-level client windows: the window manager's list where it keeps
// one, else the root's mapped children.
QList<::Window> ClientWindows(Connection& x)
{
    if (ManagerSupports(x, "_NET_CLIENT_LIST"))
        return WindowList(x, x.root(), "_NET_CLIENT_LIST");
    QList<::Window> clients;
    for (::Window top : Children(x, x.root())) {
        if (Viewable(x, top))
            clients.append(ClientOf(x, top));
    }
    return clients;
}

::Window FocusWindow(Connection& x)
{
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(x.display(), &focus, &revert);
    return focus;
}

// The keysym name that libxdo reads for a key of the classic notation.
QByteArray KeysymName(const KeyStroke& stroke)
{
    static const QHash<int, QByteArray> named{
        {Qt::Key_Backspace, "BackSpace"}, {Qt::Key_Pause, "Pause"}, {Qt::Key_CapsLock, "Caps_Lock"},
        {Qt::Key_Delete, "Delete"},       {Qt::Key_Down, "Down"},   {Qt::Key_End, "End"},
        {Qt::Key_Return, "Return"},       {Qt::Key_Escape, "Escape"}, {Qt::Key_Help, "Help"},
        {Qt::Key_Home, "Home"},           {Qt::Key_Insert, "Insert"}, {Qt::Key_Left, "Left"},
        {Qt::Key_NumLock, "Num_Lock"},    {Qt::Key_PageDown, "Next"}, {Qt::Key_PageUp, "Prior"},
        {Qt::Key_Print, "Print"},         {Qt::Key_Right, "Right"}, {Qt::Key_ScrollLock, "Scroll_Lock"},
        {Qt::Key_Tab, "Tab"},             {Qt::Key_Up, "Up"},
    };
    if (const auto found = named.constFind(stroke.key); found != named.constEnd())
        return *found;
    if (stroke.key >= Qt::Key_F1 && stroke.key <= Qt::Key_F35)
        return "F" + QByteArray::number(stroke.key - Qt::Key_F1 + 1);
    // A character: the one typed, or the key's own when a modifier types nothing.
    const QString text = stroke.text.isEmpty() ? QString(QChar(char16_t(stroke.key))) : stroke.text;
    const char32_t code = text.toUcs4().value(0);
    if (code == 0 || (stroke.key == Qt::Key_unknown && stroke.text.isEmpty()))
        return QByteArray();
    // Letters as their small keysym: Shift is sent as a modifier of its own.
    const QString lower = QString::fromUcs4(&code, 1).toLower();
    const char32_t base = lower.size() == QString::fromUcs4(&code, 1).size() ? lower.toUcs4().value(0) : code;
    const KeySym keysym = (base >= 0x20 && base <= 0x7e) || (base >= 0xa0 && base <= 0xff) ? KeySym(base)
                                                                                            : KeySym(0x1000000 | base);
    const char* name = XKeysymToString(keysym);
    return name ? QByteArray(name) : QByteArray("U" + QByteArray::number(qulonglong(base), 16));
}

QByteArray KeySequence(const KeyStroke& stroke)
{
    const QByteArray key = KeysymName(stroke);
    if (key.isEmpty())
        throw Error(QStringLiteral("This keyboard cannot type the key \"%1\".").arg(stroke.text));
    QByteArray sequence;
    if (stroke.modifiers & Qt::ControlModifier)
        sequence += "ctrl+";
    if (stroke.modifiers & Qt::AltModifier)
        sequence += "alt+";
    if (stroke.modifiers & Qt::ShiftModifier)
        sequence += "shift+";
    return sequence + key;
}

// Counts the CLIPBOARD requests for data that reach this process: each is
// another program fetching what this program put on the clipboard.
class ClipboardWatch : public QAbstractNativeEventFilter {
public:
    explicit ClipboardWatch(Connection& x)
        : mClipboard(xcb_atom_t(x.atom("CLIPBOARD"))),
          mFormatQueries{xcb_atom_t(x.atom("TARGETS")), xcb_atom_t(x.atom("TIMESTAMP")),
                         xcb_atom_t(x.atom("MULTIPLE")), xcb_atom_t(x.atom("SAVE_TARGETS"))}
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~ClipboardWatch() override
    {
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeNativeEventFilter(this);
    }
    ClipboardWatch(const ClipboardWatch&) = delete;
    ClipboardWatch& operator=(const ClipboardWatch&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & ~0x80) != XCB_SELECTION_REQUEST)
            return false;
        const auto* request = static_cast<const xcb_selection_request_event_t*>(message);
        if (request->selection == mClipboard && !mFormatQueries.contains(request->target))
            ++fetches;
        return false;   // the toolkit answers it as usual
    }

    quint64 fetches = 0;

private:
    xcb_atom_t mClipboard;
    QSet<xcb_atom_t> mFormatQueries;
};

// What tells a watched window apart from a later window with its id.
struct WatchedWindow {
    QByteArray pid;       // _NET_WM_PID, raw
    QByteArray wmClass;   // WM_CLASS, raw
    bool destroyed = false;
};

QHash<::Window, WatchedWindow>& Watched()
{
    static QHash<::Window, WatchedWindow> watched;
    return watched;
}

// Reads the events that have reached this module's connection: the only ones
// it asks for are the destructions of watched windows.
void NoteDestroyedWindows(Connection& x)
{
    XSync(x.display(), False);
    while (XPending(x.display()) > 0) {
        XEvent event{};
        XNextEvent(x.display(), &event);
        if (event.type != DestroyNotify)
            continue;
        const auto found = Watched().find(event.xdestroywindow.window);
        if (found != Watched().end())
            found->destroyed = true;
    }
}

WatchedWindow IdentityOf(Connection& x, ::Window window)
{
    WatchedWindow identity;
    identity.pid = Property(x, window, x.atom("_NET_WM_PID"), XA_CARDINAL);
    identity.wmClass = Property(x, window, XA_WM_CLASS, XA_STRING);
    return identity;
}

} // namespace

QString UnavailableReason()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        return QStringLiteral("Windows of other programs can be reached on an X11 desktop only; "
                              "this program runs on \"%1\".")
            .arg(QGuiApplication::platformName());
    }
    if (!Connection::Get())
        return QStringLiteral("The X11 display could not be opened.");
    return QString();
}

WindowHandle ActiveWindow()
{
    Connection* x = Connection::Get();
    if (!x)
        return 0;
    ErrorTrap trap(x->display());
    if (ManagerSupports(*x, "_NET_ACTIVE_WINDOW")) {
        const QList<::Window> active = WindowList(*x, x->root(), "_NET_ACTIVE_WINDOW");
        return active.isEmpty() ? 0 : WindowHandle(active.first());
    }
    ::Window focus = FocusWindow(*x);
    if (focus == PointerRoot) {
        // The keys go to the window under the pointer.
        ::Window root = 0;
        ::Window child = 0;
        int rootX = 0, rootY = 0, winX = 0, winY = 0;
        unsigned int mask = 0;
        XQueryPointer(x->display(), x->root(), &root, &child, &rootX, &rootY, &winX, &winY, &mask);
        focus = child;
    }
    if (focus == None || focus == PointerRoot || focus == x->root())
        return 0;
    const ::Window top = TopLevelOf(*x, focus);
    if (!top || trap.failed())
        return 0;
    return WindowHandle(ClientOf(*x, top));
}

bool IsForeignWindow(WindowHandle window)
{
    Connection* x = Connection::Get();
    if (!x || window == 0 || OwnWindows().contains(::Window(window)))
        return false;
    ErrorTrap trap(x->display());
    XWindowAttributes attributes{};
    const bool exists = XGetWindowAttributes(x->display(), ::Window(window), &attributes) != 0;
    return exists && !trap.failed();
}

void Watch(WindowHandle window)
{
    Connection* x = Connection::Get();
    if (!x || window == 0)
        return;
    // Destructions already under way belong to earlier windows of this id.
    NoteDestroyedWindows(*x);
    ErrorTrap trap(x->display());
    XSelectInput(x->display(), ::Window(window), StructureNotifyMask);
    WatchedWindow identity = IdentityOf(*x, ::Window(window));
    identity.destroyed = trap.failed();
    Watched().insert(::Window(window), identity);
}

bool IsWatchedWindow(WindowHandle window)
{
    Connection* x = Connection::Get();
    if (!x || window == 0)
        return false;
    NoteDestroyedWindows(*x);
    const auto found = Watched().constFind(::Window(window));
    if (found == Watched().constEnd() || found->destroyed)
        return false;
    ErrorTrap trap(x->display());
    const WatchedWindow now = IdentityOf(*x, ::Window(window));
    return !trap.failed() && now.pid == found->pid && now.wmClass == found->wmClass;
}

QString WindowTitle(WindowHandle window)
{
    Connection* x = Connection::Get();
    if (!x || window == 0)
        return QString();
    ErrorTrap trap(x->display());
    const QByteArray utf8 = Property(*x, ::Window(window), x->atom("_NET_WM_NAME"), x->atom("UTF8_STRING"));
    if (!utf8.isNull() && !trap.failed())
        return QString::fromUtf8(utf8);
    XTextProperty text{};
    QString title;
    if (XGetWMName(x->display(), ::Window(window), &text) && text.value) {
        char** list = nullptr;
        int count = 0;
        if (Xutf8TextPropertyToTextList(x->display(), &text, &list, &count) >= Success && list) {
            if (count > 0)
                title = QString::fromUtf8(list[0]);
            XFreeStringList(list);
        }
        XFree(text.value);
    }
    return trap.failed() ? QString() : title;
}

QList<WindowHandle> ForeignWindowsTitled(const QString& title)
{
    Connection* x = Connection::Get();
    if (!x)
        return {};
    QList<::Window> clients;
    {
        ErrorTrap trap(x->display());
        clients = ClientWindows(*x);
    }
    const QSet<::Window> own = OwnWindows();
    QList<WindowHandle> found;
    for (::Window client : clients) {
        if (!own.contains(client) && WindowTitle(WindowHandle(client)) == title)
            found.append(WindowHandle(client));
    }
    return found;
}

bool FocusIsIn(WindowHandle window)
{
    Connection* x = Connection::Get();
    if (!x || window == 0)
        return false;
    ErrorTrap trap(x->display());
    ::Window current = FocusWindow(*x);
    if (current == None || current == PointerRoot)
        return false;   // no window, or whichever the pointer happens to be over
    for (int guard = 0; guard < 64 && current && current != x->root(); ++guard) {
        if (current == ::Window(window))
            return !trap.failed();
        current = Parent(*x, current);
    }
    return false;
}

bool Activate(WindowHandle window, int timeoutMs)
{
    Connection* x = Connection::Get();
    if (!x || window == 0)
        return false;
    xdo_t* xdo = xdo_new_with_opened_display(x->display(), nullptr, 0);
    if (!xdo)
        return false;
    xdo->quiet = 1;
    {
        ErrorTrap trap(x->display());
        if (ManagerSupports(*x, "_NET_ACTIVE_WINDOW")) {
            // The manager restores, raises and focuses it, switching desktops
            // where needed.
            xdo_activate_window(xdo, ::Window(window));
        } else {
            xdo_map_window(xdo, ::Window(window));
            xdo_raise_window(xdo, ::Window(window));
            // A window that was just mapped cannot take the focus until it is
            // viewable.
            const QDeadlineTimer mapped(timeoutMs);
            while (!Viewable(*x, ::Window(window)) && !mapped.hasExpired())
                QThread::msleep(kFocusPollMs);
            xdo_focus_window(xdo, ::Window(window));
        }
        XFlush(x->display());
    }
    xdo_free(xdo);
    const QDeadlineTimer deadline(timeoutMs);
    while (!FocusIsIn(window)) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(kFocusPollMs);
    }
    return true;
}

void TypeInto(WindowHandle window, const QList<KeyStroke>& strokes)
{
    Connection* x = Connection::Get();
    if (!x)
        throw TargetWindowError(UnavailableReason());
    // Each key's sequence first: notation that cannot be typed sends nothing.
    QList<QByteArray> sequences;
    for (const KeyStroke& stroke : strokes)
        sequences.append(KeySequence(stroke));
    xdo_t* xdo = xdo_new_with_opened_display(x->display(), nullptr, 0);
    if (!xdo)
        throw TargetWindowError(QStringLiteral("The X11 display cannot type keys (no XTest extension)."));
    const std::unique_ptr<xdo_t, void (*)(xdo_t*)> release(xdo, &xdo_free);
    xdo->quiet = 1;
    int opcode = 0, firstEvent = 0, firstError = 0;
    if (!XQueryExtension(x->display(), "XTEST", &opcode, &firstEvent, &firstError))
        throw TargetWindowError(QStringLiteral("The X11 display cannot type keys (no XTest extension)."));
    for (qsizetype i = 0; i < sequences.size(); ++i) {
        if (!FocusIsIn(window)) {
            throw TargetWindowError(QStringLiteral("The focus left the target window; %1 of %2 keys were sent.")
                                        .arg(i)
                                        .arg(sequences.size()));
        }
        if (i == 0) {
            // A modifier still held from the shortcut that finished the wizard
            // (Alt of Alt+F) would change the keys.
            charcodemap_t* held = nullptr;
            int count = 0;
            if (xdo_get_active_modifiers(xdo, &held, &count) == XDO_SUCCESS && count > 0)
                xdo_clear_active_modifiers(xdo, CURRENTWINDOW, held, count);
            free(held);
        }
        xdo_send_keysequence_window(xdo, CURRENTWINDOW, sequences[i].constData(), kKeyDelayUs);
    }
    XSync(x->display(), False);
}

bool ClipboardManagerRunning()
{
    Connection* x = Connection::Get();
    return x && XGetSelectionOwner(x->display(), x->atom("CLIPBOARD_MANAGER")) != None;
}

quint64 ClipboardFetches()
{
    Connection* x = Connection::Get();
    if (!x || !QCoreApplication::instance())
        return 0;
    static std::unique_ptr<ClipboardWatch> watch(new ClipboardWatch(*x));
    return watch->fetches;
}

} // namespace platform::x11
