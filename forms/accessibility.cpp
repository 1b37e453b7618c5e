#include "accessibility.h"

#include "access_keys.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QPushButton>
#include <QVariant>
#include <QWidget>

namespace platform {

namespace {

// Dynamic properties that carry the accessible kind and state of a widget.
constexpr const char* kKindProperty = "tolvaAccessibleKind";
constexpr const char* kDecorativeProperty = "tolvaDecorative";
constexpr const char* kValueProperty = "tolvaAccessibleValue";
constexpr const char* kChosenProperty = "tolvaAccessibleChosen";

const QByteArray kChooserKind = QByteArrayLiteral("chooser");
const QByteArray kChoiceKind = QByteArrayLiteral("choice");

QList<QWidget*> AccessibleChildren(const QWidget* widget)
{
    QList<QWidget*> children;
    for (QObject* object : widget->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (child && !child->isWindow() && !IsDecorative(child))
            children.append(child);
    }
    return children;
}

bool HasDecorativeChild(const QWidget* widget)
{
    for (QObject* object : widget->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (child && IsDecorative(child))
            return true;
    }
    return false;
}

// A plain container whose decorative children are left out.
class ContainerAccessible : public QAccessibleWidget {
public:
    ContainerAccessible(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    int childCount() const override { return int(AccessibleChildren(widget()).size()); }

    QAccessibleInterface* child(int index) const override
    {
        const QList<QWidget*> children = AccessibleChildren(widget());
        if (index < 0 || index >= children.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(children.at(index));
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child)
            return -1;
        return int(AccessibleChildren(widget()).indexOf(qobject_cast<QWidget*>(child->object())));
    }
};

// A control that stands for one of several named items: a read-only combo
// box whose value, and text, is the chosen item.
class ChooserAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ChooserAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::ComboBox) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return Value();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.editable = false;
        return s;
    }

    // The text interface: the value, read-only, without a caret or selection.
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override
    {
        const QString value = Value();
        if (startOffset < 0 || endOffset < startOffset || startOffset > value.size())
            return QString();
        return value.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(Value().size()); }
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return QString();
    }

private:
    QString Value() const { return widget()->property(kValueProperty).toString(); }
};

// A push button that is one of a set of which one is chosen.
class ChoiceButtonAccessible : public QAccessibleWidget {
public:
    explicit ChoiceButtonAccessible(QAbstractButton* button) : QAccessibleWidget(button, QAccessible::PushButton) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return WithoutAccessKeys(Button()->text());
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = Button()->property(kChosenProperty).toBool();
        s.pressed = Button()->isDown();
        if (const auto* push = qobject_cast<const QPushButton*>(Button()))
            s.defaultButton = push->isDefault();
        return s;
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (widget()->isEnabled())
            names.prepend(pressAction());
        return names;
    }

    void doAction(const QString& actionName) override
    {
        if (actionName == pressAction() && widget()->isEnabled())
            Button()->click();
        else
            QAccessibleWidget::doAction(actionName);
    }

private:
    QAbstractButton* Button() const { return static_cast<QAbstractButton*>(widget()); }
};

QAccessibleInterface* Factory(const QString& className, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    // Asked once per class of the object, most derived first, until a factory
    // answers: the kinds answer the first question, before the toolkit's own
    // interface for the class.
    if (className == QLatin1String(object->metaObject()->className())) {
        const QByteArray kind = widget->property(kKindProperty).toByteArray();
        if (kind == kChooserKind)
            return new ChooserAccessible(widget);
        if (kind == kChoiceKind) {
            if (auto* button = qobject_cast<QAbstractButton*>(widget))
                return new ChoiceButtonAccessible(button);
        }
    }
    // Only plain containers get here: a class with an interface of its own
    // (a label, a main window) has had its answer.
    const bool dialog = className == QLatin1String("QDialog");
    if ((dialog || className == QLatin1String("QWidget") || className == QLatin1String("QFrame"))
        && HasDecorativeChild(widget))
        return new ContainerAccessible(widget, dialog ? QAccessible::Dialog
                                                      : widget->isWindow() ? QAccessible::Window : QAccessible::Client);
    return nullptr;
}

void InstallFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(&Factory);
        return true;
    }();
    Q_UNUSED(installed);
}

// An interface made for `widget` before it got its kind stays in the cache;
// dropping it lets the next query make the right one.
template <typename Wanted>
void RenewInterface(QWidget* widget)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    if (iface && !dynamic_cast<Wanted*>(iface))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}

} // namespace

void MarkDecorative(QWidget* widget)
{
    InstallFactory();
    widget->setProperty(kDecorativeProperty, true);
    if (QWidget* parent = widget->parentWidget())
        RenewInterface<ContainerAccessible>(parent);
}

bool IsDecorative(const QWidget* widget)
{
    return widget->property(kDecorativeProperty).toBool();
}

void MakeChooser(QWidget* widget, const QString& name, const QString& description)
{
    InstallFactory();
    widget->setProperty(kKindProperty, kChooserKind);
    RenewInterface<ChooserAccessible>(widget);
    widget->setAccessibleName(name);
    widget->setAccessibleDescription(description);
}

void SetChooserValue(QWidget* widget, const QString& value)
{
    const QString old = ChooserValue(widget);
    if (old == value)
        return;
    widget->setProperty(kValueProperty, value);
    // Nobody to tell while no screen reader is connected (each event would
    // make, and keep, the control's accessible object).
    if (!QAccessible::isActive())
        return;
    // The value event tells readers that follow combo boxes; the text event
    // those that read the text of a read-only field.
    QAccessibleValueChangeEvent valueEvent(widget, value);
    QAccessible::updateAccessibility(&valueEvent);
    QAccessibleTextUpdateEvent textEvent(widget, 0, old, value);
    QAccessible::updateAccessibility(&textEvent);
}

QString ChooserValue(const QWidget* widget)
{
    return widget->property(kValueProperty).toString();
}

void MakeChoiceButton(QAbstractButton* button)
{
    InstallFactory();
    button->setProperty(kKindProperty, kChoiceKind);
    RenewInterface<ChoiceButtonAccessible>(button);
}

void SetChoiceChosen(QAbstractButton* button, bool chosen)
{
    if (button->property(kChosenProperty).toBool() == chosen)
        return;
    button->setProperty(kChosenProperty, chosen);
    if (!QAccessible::isActive())
        return;
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(button, changed);
    QAccessible::updateAccessibility(&event);
}

} // namespace platform
