#include "EngineWidget.h"
#include "QtColours.h"
#include "forms/Form.h"
#include "forms/TextBox.h"

#include <QLineEdit>

namespace tb {
namespace {

// The text box: one line the user can edit; each edit goes back to the engine's object.
class TextBoxWidget final : public EngineWidget<QLineEdit, TextBox> {
public:
    using EngineWidget::EngineWidget;

    void setUp() {
        // Drawn in its colours alone: a frame would show a box the window was meant to hide.
        setFrame(false);
        setTextMargins(0, 0, 0, 0);
        connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
            this->view().textEdited(control(), text.toStdString());
        });
    }

    void sync(Property p) override {
        if (p == Property::Text) {
            const QString shown = QString::fromStdString(control().text());
            if (shown != text()) {
                setText(shown);
            }
        } else if (p == Property::ForeColor || p == Property::BackColor) {
            setBoxColours(*this, control().backColor(), control().foreColor());
            if (control().backColor() == control().form().backColor()) {
                // The window's colour is what the window shows there, its picture included.
                QPalette pal = palette();
                pal.setColor(QPalette::Base, Qt::transparent);
                setPalette(pal);
            }
        }
    }

protected:
    void focusInEvent(QFocusEvent* event) override {
        EngineWidget::focusInEvent(event);
        // Tabbing in leaves the text as it is; Qt would select all of it.
        if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) {
            deselect();
        }
    }
};

} // namespace

const WidgetMaker makeTextBoxWidget = makeWidget<TextBoxWidget>;

} // namespace tb
