/*
 * Gives Qt a factory that chooses an accessible interface from a widget's type and the kind of
 * control behind it. A null result leaves the object to other factories and in the end to Qt's
 * own. Actions on a tile go to the view as navigation keys, so a screen reader sets off what the
 * keyboard does.
 */
#include "AccessibleControls.h"

#include "ControlWidget.h"
#include "QtFormView.h"

#include <QAccessibleWidget>

namespace tb {
namespace {

// A cover or a caption: a button, pressed as Enter presses it.
class AccessibleTile final : public QAccessibleWidget {
public:
    AccessibleTile(QWidget* widget, ControlWidget& cw)
        : QAccessibleWidget(widget, QAccessible::Button), cw_(cw) {}

    QStringList actionNames() const override {
        return QStringList{pressAction(), showMenuAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        if (action == pressAction()) {
            cw_.view().press(cw_.control(), NavigationKey::Enter);
        } else if (action == showMenuAction()) {
            cw_.view().press(cw_.control(), NavigationKey::Menu);
        } else {
            QAccessibleWidget::doAction(action);
        }
    }

    QStringList keyBindingsForAction(const QString& action) const override {
        if (action == pressAction()) {
            return {QStringLiteral("Return")};
        }
        if (action == showMenuAction()) {
            return {QStringLiteral("Menu")};
        }
        return QAccessibleWidget::keyBindingsForAction(action);
    }

private:
    // The same object as the widget given to the base class, seen through its other type; not
    // owned.
    ControlWidget& cw_;
};

QAccessibleInterface* accessibleControl(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr) {
        return nullptr;
    }
    if (dynamic_cast<QtFormView*>(widget) != nullptr) {
        return new QAccessibleWidget(widget, QAccessible::Window);
    }
    auto* cw = dynamic_cast<ControlWidget*>(widget);
    if (cw == nullptr) {
        return nullptr;
    }
    const Control& c = cw->control();
    // This test comes before the one for labels, since a tile's caption is a label too and would
    // otherwise be announced as plain text.
    if (isTilePart(cw->view().form(), c)) {
        return new AccessibleTile(widget, *cw);
    }
    if (c.kind() == ControlKind::Label) {
        return new QAccessibleWidget(widget, QAccessible::StaticText);
    }
    return nullptr;
}

} // namespace

void installAccessibleControls() {
    // A local static is initialized once, even with calls from several threads, so repeated calls
    // do not register the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleControl);
        return true;
    }();
    (void)installed;
}

} // namespace tb
