// SPDX-License-Identifier: MIT
#include "ui/services/Accessibility.h"

#include "ui/controls/Form.h"
#include "ui/controls/StdCtrls.h"
#include "ui/controls/ToolBar.h"
#include "ui/parts/LinkLabel.h"
#include "ui/textfield/AnsiTextView.h"
#include "ui/textfield/AnsiTextViewAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace {

// A form is the program's window, or a dialog while it runs modal.
class FormAccessible : public QAccessibleWidget {
public:
    explicit FormAccessible(TForm* form) : QAccessibleWidget(form, QAccessible::Window) {}

    QAccessible::Role role() const override {
        return static_cast<const TForm*>(widget())->IsModal() ? QAccessible::Dialog : QAccessible::Window;
    }
};

// A control named by the caption it shows, which does one thing when pressed.
class PressableAccessible : public QAccessibleWidget {
public:
    PressableAccessible(QWidget* widget, QAccessible::Role role, std::function<QString()> caption,
                        std::function<void()> press)
        : QAccessibleWidget(widget, role), m_caption(std::move(caption)), m_press(std::move(press)) {}

    QString text(QAccessible::Text type) const override {
        if (type == QAccessible::Name && widget()->accessibleName().isEmpty())
            return m_caption();
        return QAccessibleWidget::text(type);
    }

    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }

    void doAction(const QString& action) override {
        if (action == pressAction())
            m_press();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    std::function<QString()> m_caption;
    std::function<void()> m_press;
};

// Qt shows a radio button that is not auto-exclusive as a check box; ours keep their group
// themselves (so that code may uncheck them all), yet are radio buttons to the user.
class RadioButtonAccessible : public PressableAccessible {
public:
    explicit RadioButtonAccessible(TRadioButton* button)
        : PressableAccessible(
              button, QAccessible::RadioButton, [button] { return button->text(); }, [button] { button->click(); }) {}

    QAccessible::State state() const override {
        QAccessible::State state = PressableAccessible::state();
        state.checkable = true;
        state.checked = static_cast<const TRadioButton*>(widget())->isChecked();
        return state;
    }
};

// Qt names a drop-down list by its chosen item on Linux; ours is named by its label, as the other
// controls of a form are, and its chosen item is its value.
class ComboBoxAccessible : public QAccessibleWidget {
public:
    explicit ComboBoxAccessible(TComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text type) const override {
        const auto* box = static_cast<const TComboBox*>(widget());
        if (type == QAccessible::Name && !box->accessibleName().isEmpty())
            return box->accessibleName();
        if (type == QAccessible::Name || type == QAccessible::Value)
            return box->currentText();
        return QAccessibleWidget::text(type);
    }
};

// A link label is a link that can be pressed, not a label.
QAccessibleInterface* LinkLabelAccessible(LinkLabel* label) {
    return new PressableAccessible(
        label, QAccessible::Link, [label] { return label->text(); }, [label] { label->open(); });
}

// Marks the controls that KeepFromAssistiveTechnologies leaves out.
constexpr char kKeptAway[] = "voduviKeptFromAssistiveTechnologies";

bool IsKeptAway(const QObject* object) {
    return object && object->property(kKeptAway).toBool();
}

// A plain container offered without the controls kept away from assistive technologies.
class ContainerAccessible : public QAccessibleWidget {
public:
    explicit ContainerAccessible(QWidget* container) : QAccessibleWidget(container) {}

    int childCount() const override { return static_cast<int>(Offered().size()); }
    QAccessibleInterface* child(int index) const override {
        const std::vector<QAccessibleInterface*> offered = Offered();
        return index >= 0 && index < static_cast<int>(offered.size()) ? offered[static_cast<std::size_t>(index)]
                                                                      : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const std::vector<QAccessibleInterface*> offered = Offered();
        const auto found = std::find(offered.begin(), offered.end(), child);
        return found == offered.end() ? -1 : static_cast<int>(found - offered.begin());
    }

private:
    std::vector<QAccessibleInterface*> Offered() const {
        std::vector<QAccessibleInterface*> offered;
        for (int i = 0, count = QAccessibleWidget::childCount(); i < count; ++i)
            if (QAccessibleInterface* each = QAccessibleWidget::child(i); each && !IsKeptAway(each->object()))
                offered.push_back(each);
        return offered;
    }
};

bool HoldsKeptAway(const QObject* object) {
    const QObjectList& children = object->children();
    return std::any_of(children.begin(), children.end(), IsKeptAway);
}

QAccessibleInterface* CreateFor(const QString& className, QObject* object) {
    if (className == QLatin1String("AnsiTextView") && object->isWidgetType())
        return new AnsiTextViewAccessible(static_cast<AnsiTextView*>(object));
    if (className == QLatin1String("QWidget")) {
        if (auto* form = dynamic_cast<TForm*>(object))
            return new FormAccessible(form);
        if (object->isWidgetType() && HoldsKeptAway(object))
            return new ContainerAccessible(static_cast<QWidget*>(object));
    }
    if (className == QLatin1String("QRadioButton"))
        if (auto* button = dynamic_cast<TRadioButton*>(object))
            return new RadioButtonAccessible(button);
    if (className == QLatin1String("QComboBox"))
        if (auto* box = dynamic_cast<TComboBox*>(object))
            return new ComboBoxAccessible(box);
    if (className == QLatin1String("QLabel"))
        if (auto* label = dynamic_cast<LinkLabel*>(object))
            return LinkLabelAccessible(label);
    if (className == QLatin1String("QToolButton"))
        if (auto* button = dynamic_cast<TToolButton*>(object); button && button->IsSeparator())
            return new QAccessibleWidget(button, QAccessible::Separator);
    return nullptr;
}

} // namespace

void KeepFromAssistiveTechnologies(QWidget* control) {
    control->setProperty(kKeptAway, true);
}

void InstallAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(CreateFor);
        return true;
    }();
    (void)installed;
}
