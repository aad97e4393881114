#include "EngineWidget.h"
#include "FocusFrame.h"
#include "QtPicture.h"
#include "ScaledImage.h"
#include "forms/Image.h"

#include <QPainter>

namespace tb {
namespace {

// A picture control: its picture from the top-left corner at its own size, and its border.
// Without a readable picture it stays empty at its size. A tile's cover shows the keyboard's
// focus frame.
class ImageWidget final : public EngineWidget<QWidget, Image> {
public:
    using EngineWidget::EngineWidget;

    void sync(Property) override { update(); }

private:
    ScaledImage scaled_;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        if (const auto* picture = dynamic_cast<const QtPicture*>(control().picture().get())) {
            p.drawImage(QPoint(0, 0), scaled_.of(picture->image(), view().scale()));
        }
        if (control().borderStyle() != 0) {
            p.setPen(QPen(palette().color(QPalette::Shadow), 1));
            p.setBrush(Qt::NoBrush);
            p.drawRect(rect().adjusted(0, 0, -1, -1));
        }
        if (hasFocus()) {
            drawFocusFrame(p, rect(), palette());
        }
    }
};

} // namespace

const WidgetMaker makeImageWidget = makeWidget<ImageWidget>;

} // namespace tb
