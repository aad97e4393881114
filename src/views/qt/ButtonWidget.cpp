#include "CaptionText.h"
#include "EngineWidget.h"
#include "forms/CommandButton.h"

#include <QPushButton>

namespace tb {
namespace {

// The command button. A mouse click is the view's (any button, as the engine has it); the
// space bar on the focused button clicks it too.
class ButtonWidget final : public EngineWidget<QPushButton, CommandButton> {
public:
    using EngineWidget::EngineWidget;

    void setUp() {
        setAutoDefault(false);
        connect(this, &QAbstractButton::clicked, this, [this] {
            if (!inQtMouseHandling()) {
                this->view().runEvent([this] { control().click(); });
            }
        });
    }

    void sync(Property p) override {
        if (p == Property::Caption) {
            setText(captionForDrawing(control().caption()));
        }
    }
};

} // namespace

const WidgetMaker makeButtonWidget = makeWidget<ButtonWidget>;

} // namespace tb
