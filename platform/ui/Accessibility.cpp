// SPDX-License-Identifier: MIT
#include "ui/Accessibility.h"

#include "ui/AnsiTextView.h"
#include "ui/AnsiTextViewAccessible.h"
#include "ui/Form.h"
#include "ui/LinkLabel.h"
#include "ui/StdCtrls.h"
#include "ui/ToolBar.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

// A form is the program's window, or a dialog while it runs modal.
class FormAccessible : public QAccessibleWidget {
public:
    explicit FormAccessible(TForm* form) : QAccessibleWidget(form, QAccessible::Window) {}

    QAccessible::Role role() const override {
        // The role is read at each query, so a form turns into a dialog only while it runs modal.
        // widget() is the TForm given to the constructor.
        return static_cast<const TForm*>(widget())->IsModal() ? QAccessible::Dialog : QAccessible::Window;
    }
};

// Qt shows a radio button that is not auto-exclusive as a check box; ours keep their group
// themselves (so that code may uncheck them all), yet are radio buttons to the user.
class RadioButtonAccessible : public QAccessibleWidget {
public:
    explicit RadioButtonAccessible(TRadioButton* button) : QAccessibleWidget(button, QAccessible::RadioButton) {}

    QString text(QAccessible::Text type) const override {
        // Without an accessible name set, the button's caption names it.
        if (type == QAccessible::Name && widget()->accessibleName().isEmpty())
            return button()->text();
        return QAccessibleWidget::text(type);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        // checked is read from the button at each query, so it follows code that unchecks the
        // whole group.
        state.checkable = true;
        state.checked = button()->isChecked();
        return state;
    }

    // Press comes first, before the base's own actions.
    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }

    void doAction(const QString& action) override {
        // Going through click() makes the button's handlers run as they would for a mouse click.
        if (action == pressAction())
            button()->click();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    TRadioButton* button() const { return static_cast<TRadioButton*>(widget()); }
};

// A link label is a link that can be pressed, not a label.
class LinkLabelAccessible : public QAccessibleWidget {
public:
    explicit LinkLabelAccessible(LinkLabel* label) : QAccessibleWidget(label, QAccessible::Link) {}

    QString text(QAccessible::Text type) const override {
        if (type == QAccessible::Name && widget()->accessibleName().isEmpty())
            return label()->text();
        return QAccessibleWidget::text(type);
    }

    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }

    void doAction(const QString& action) override {
        // Press opens the link through the label's own open().
        if (action == pressAction())
            label()->open();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    LinkLabel* label() const { return static_cast<LinkLabel*>(widget()); }
};

// Qt calls the factory with the meta-object class name. Each branch tests Qt's base class name,
// then dynamic_cast, so a plain widget of that base class falls through. Returning nullptr lets Qt
// build its default interface.
QAccessibleInterface* CreateFor(const QString& className, QObject* object) {
    // isWidgetType guards the static_cast for an object that only shares the class name.
    if (className == QLatin1String("AnsiTextView") && object->isWidgetType())
        return new AnsiTextViewAccessible(static_cast<AnsiTextView*>(object));
    if (className == QLatin1String("QWidget"))
        if (auto* form = dynamic_cast<TForm*>(object))
            return new FormAccessible(form);
    if (className == QLatin1String("QRadioButton"))
        if (auto* button = dynamic_cast<TRadioButton*>(object))
            return new RadioButtonAccessible(button);
    if (className == QLatin1String("QLabel"))
        if (auto* label = dynamic_cast<LinkLabel*>(object))
            return new LinkLabelAccessible(label);
    // Only separator buttons are changed; ordinary tool buttons keep Qt's interface.
    if (className == QLatin1String("QToolButton"))
        if (auto* button = dynamic_cast<TToolButton*>(object); button && button->IsSeparator())
            return new QAccessibleWidget(button, QAccessible::Separator);
    return nullptr;
}

} // namespace

void InstallAccessibility() {
    // A static local is initialised once, so the factory is installed once however many controls
    // call this.
    static const bool installed = [] {
        QAccessible::installFactory(CreateFor);
        return true;
    }();
    (void)installed;
}
