#include "CaptionLayout.h"
#include "EngineWidget.h"
#include "FocusFrame.h"
#include "QtColours.h"
#include "forms/Label.h"

#include <QPainter>

namespace tb {
namespace {

// A label: its caption with access keys and line breaks (CaptionLayout); a transparent label
// draws nothing behind the text but still takes the mouse. A tile's caption shows the keyboard's
// focus frame.
class LabelWidget final : public EngineWidget<QWidget, Label> {
public:
    using EngineWidget::EngineWidget;

    void sync(Property p) override {
        if (p == Property::Font) {
            QFont f = font();
            f.setBold(control().fontBold());
            f.setItalic(control().fontItalic());
            setFont(f);
        }
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QPalette& pal = palette();
        if (control().backStyle() != 0) {
            p.fillRect(rect(), toQColor(control().backColor(), pal));
        }
        if (control().borderStyle() != 0) {
            // One line all round, as the covers have; a sunken panel's light edges vanish on
            // the light grey window and leave a box open at two sides.
            p.setPen(QPen(pal.color(QPalette::Shadow), CaptionBorderPixels));
            p.setBrush(Qt::NoBrush);
            p.drawRect(rect().adjusted(0, 0, -1, -1));
        }
        // Under the text, which it must not hide.
        if (hasFocus()) {
            drawFocusFrame(p, rect(), pal);
        }
        if (control().caption().empty()) {
            return;
        }
        const CaptionLayout layout = layOutCaption(control(), rect(), p.fontMetrics());
        p.setPen(toQColor(control().foreColor(), pal));
        p.drawText(layout.box, layout.flags, layout.text);
    }
};

} // namespace

const WidgetMaker makeLabelWidget = makeWidget<LabelWidget>;

} // namespace tb
