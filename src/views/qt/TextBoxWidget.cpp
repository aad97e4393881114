#include "EngineWidget.h"
#include "QtColours.h"
#include "forms/TextBox.h"

#include <QLineEdit>

namespace tb {
namespace {

// The text box: one line the user can edit; each edit goes back to the engine's object.
class TextBoxWidget final : public EngineWidget<QLineEdit, TextBox> {
public:
    using EngineWidget::EngineWidget;

    void setUp() {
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
        }
    }
};

} // namespace

const WidgetMaker makeTextBoxWidget = makeWidget<TextBoxWidget>;

} // namespace tb
