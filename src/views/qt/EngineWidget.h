#pragma once

#include "ControlWidget.h"
#include "QtFormView.h"

#include <QAbstractScrollArea>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <memory>
#include <type_traits>

namespace tb {

// A Qt widget that draws one control of the engine's kind Kind and hands its mouse, key and
// focus events to the view, after Qt's own handling of them (the list selects, the text box
// places its cursor).
template <class QBase, class Kind> class EngineWidget : public QBase, public ControlWidget {
public:
    using ControlType = Kind;

    EngineWidget(QtFormView& view, Kind& control, QWidget* parent)
        : QBase(parent), ControlWidget(view, control), control_(control) {
        this->setFocusPolicy(control.windowed() ? Qt::StrongFocus : Qt::NoFocus);
    }

    QWidget* widget() override { return this; }
    Kind& control() const { return control_; }

    // The Qt settings of this kind of widget, made once when the widget is made.
    void setUp() {}

protected:
    // True while Qt's own handling of a mouse event runs: what it raises then (a button's
    // clicked, a press that QWidget makes of a double click) is not the user's, the view
    // already has the event.
    bool inQtMouseHandling() const { return inQt_; }

    // Qt's own handling of the second press of a double click.
    virtual void qtDoubleClick(QMouseEvent* event) { QBase::mouseDoubleClickEvent(event); }

    void mousePressEvent(QMouseEvent* event) override {
        asQt([&] { QBase::mousePressEvent(event); });
        if (!inQt_) {
            this->view().mousePressed(control(), mouseArea(), event);
        }
        event->accept();
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        asQt([&] { QBase::mouseReleaseEvent(event); });
        if (!inQt_) {
            this->view().mouseReleased(control(), mouseArea(), event);
        }
        event->accept();
    }

    void mouseDoubleClickEvent(QMouseEvent* event) override {
        asQt([&] { qtDoubleClick(event); });
        if (!inQt_) {
            this->view().mouseDoubleClicked(control(), mouseArea(), event);
        }
        event->accept();
    }

    void keyPressEvent(QKeyEvent* event) override {
        const bool taken = this->view().keyPressed(control(), event);
        // The handler may have hidden the widget; a hidden one takes no more keys.
        if (!taken && this->isVisible()) {
            QBase::keyPressEvent(event);
        }
        event->accept();
    }

    // Tab follows the form's order, also to and from a popup shown as a window of its own.
    bool focusNextPrevChild(bool next) override { return this->view().tabFrom(this, next); }

    void focusInEvent(QFocusEvent* event) override {
        QBase::focusInEvent(event);
        this->view().focusEntered(control());
    }

private:
    // Where mouse positions are measured: a scroll area's events come in its viewport's.
    QWidget* mouseArea() {
        if constexpr (std::is_base_of_v<QAbstractScrollArea, QBase>) {
            return this->viewport();
        } else {
            return this;
        }
    }

    template <class F> void asQt(F&& qtHandling) {
        const bool outer = inQt_;
        inQt_ = true;
        qtHandling();
        inQt_ = outer;
    }

    Kind& control_;
    bool inQt_ = false;
};

// The maker of one kind of widget, for the view's table of them.
template <class W>
std::unique_ptr<ControlWidget> makeWidget(QtFormView& view, Control& control, QWidget* parent) {
    auto widget = std::make_unique<W>(view, static_cast<typename W::ControlType&>(control), parent);
    widget->setUp();
    return widget;
}

} // namespace tb
