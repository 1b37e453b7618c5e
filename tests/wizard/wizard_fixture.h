// What the wizard, settings and options tests share: a recording desktop that
// is in place before the wizard is created (or the real one, for the tests of
// a real settings file), and a guard that closes the window and releases the
// wizard at the end of each test, whatever happened in it.
#pragma once

#include "clsWizard.h"
#include "fake_desktop.h"
#include "settings_store.h"

#include <QPointer>
#include <functional>
#include <memory>
#include "twips.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTest>

class WizardRun {
public:
    using Arrange = std::function<void(platform::FakeDesktop&)>;
    // `arrange` fills the store before the wizard reads it. With `real` the
    // wizard works with the real desktop (settings file, message boxes).
    explicit WizardRun(const Arrange& arrange = {}, bool real = false)
    {
        if (arrange)
            arrange(fake);
        if (!real)
            scope = std::make_unique<platform::DesktopScope>(fake);
        settings::ResetStoreFailureNotice();
        clsWizard::Create();
        goWizard->SetFormLoaded(true);   // as the connector does
        Reattach();
    }
    ~WizardRun()
    {
        if (goWizard && goWizard->Window())
            goWizard->UnloadWindow();
        goWizard.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    WizardRun(const WizardRun&) = delete;
    WizardRun& operator=(const WizardRun&) = delete;

    clsWizard& wizard() const { return *goWizard; }

    // Follows the wizard's current window.
    void Reattach()
    {
        window = goWizard->Window();
        if (window)
            activeWindow = QTest::qWaitForWindowActive(window);
    }
    // Closes the window and opens it again, as a later menu pick does.
    void Reopen()
    {
        goWizard->UnloadWindow();
        goWizard->Show();
        goWizard->SetFormLoaded(true);
        Reattach();
    }

    template <class T>
    T* child(const QString& name) const
    {
        T* found = window ? window->findChild<T*>(name) : nullptr;
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }

    // A stored value of the wizard's section, or a null string when absent.
    QString stored(const QString& section, const QString& key) const
    {
        const auto app = fake.settings.value(settings::kAppName);
        if (!app.contains(section) || !app.value(section).contains(key))
            return QString();
        return app.value(section).value(key);
    }
    QMap<QString, QString> section(const QString& name) const
    {
        return fake.settings.value(settings::kAppName).value(name);
    }

    static void store(platform::FakeDesktop& fake, const QString& section, const QString& key, const QString& value)
    {
        fake.settings[settings::kAppName][section][key] = value;
    }

    platform::FakeDesktop fake;
    std::unique_ptr<platform::DesktopScope> scope;
    QPointer<frmWizard> window;
    bool activeWindow = false;
};

// Keys go where the user's keystrokes go: to the widget with the focus.
inline void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow();
    QTest::keyClick(target, key, modifiers);
}

inline void Type(const QString& text)
{
    QTest::keyClicks(QApplication::focusWidget(), text);
}

inline QString FocusName()
{
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QString();
}

// Left edge and top edge of a control in twips, within its page.
inline int LeftTwips(const QWidget* widget) { return platform::Twips(widget->x()); }
inline int TopTwips(const QWidget* widget) { return platform::Twips(widget->y()); }

// Whether `page` is the page seen at the spot where all three are stacked.
inline bool InFront(const QWidget* page)
{
    QWidget* parent = page->parentWidget();
    QWidget* seen = parent->childAt(page->geometry().center());
    return seen == page || page->isAncestorOf(seen);
}

// The wizard's six options in the order of the options dialog and of the store.
struct WizardOptionValues {
    msgbox::Int16 saveWindowPos, useSettings, useVariables, declareVariables, finishOption, maxItems;
    bool operator==(const WizardOptionValues&) const = default;
};

// The options as a store without them gives them.
inline constexpr WizardOptionValues kEmptyStoreOptions{1, 0, 1, 1, 1, 5};

inline WizardOptionValues OptionsOf(const clsWizard& wizard)
{
    return {wizard.SaveWindowPos(), wizard.UseSettings(), wizard.UseVariables(),
            wizard.DeclareVariables(), wizard.FinishOption(), wizard.MaxItems()};
}

// Shown by QCOMPARE when the options differ.
inline char* toString(const WizardOptionValues& o)
{
    return qstrdup(QStringLiteral("{%1, %2, %3, %4, %5, %6}")
                       .arg(o.saveWindowPos)
                       .arg(o.useSettings)
                       .arg(o.useVariables)
                       .arg(o.declareVariables)
                       .arg(o.finishOption)
                       .arg(o.maxItems)
                       .toUtf8()
                       .constData());
}
