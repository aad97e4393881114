#include "EngineWidget.h"
#include "RichTextToQt.h"
#include "forms/RichTextBox.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QScrollBar>
#include <QTextEdit>
#include <algorithm>
#include <cmath>
#include <map>

namespace tb {
namespace {

// The rich-text box: read-only, wrapping at its wrap width, showing the file last loaded into
// it: rich text formatted, plain text as it is.
class RichTextWidget final : public EngineWidget<QTextEdit, RichTextBox> {
public:
    using EngineWidget::EngineWidget;

    void setUp() {
        setReadOnly(true);
        setUndoRedoEnabled(false);
        setAcceptRichText(true);
        setTextInteractionFlags(Qt::TextSelectableByMouse);
        setContextMenuPolicy(Qt::NoContextMenu);
        setTabChangesFocus(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }

    void sync(Property p) override {
        switch (p) {
        case Property::Content:
            showContent();
            break;
        case Property::WrapWidth:
            wrap();
            break;
        case Property::Font:
            wrap();
            layOutAtScale();
            break;
        default:
            break;
        }
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        EngineWidget::resizeEvent(event);
        wrap();
    }

private:
    // Lines break at the wrap width, and never under the scroll bar, which keeps its size when
    // the window is drawn smaller.
    void wrap() {
        const double twips = control().wrapWidth();
        if (twips <= 0) {
            setLineWrapMode(QTextEdit::WidgetWidth);
            return;
        }
        const int room = width() - 2 * frameWidth() - verticalScrollBar()->sizeHint().width();
        setLineWrapMode(QTextEdit::FixedPixelWidth);
        setLineWrapColumnOrWidth(std::max(1, std::min(view().pixels(twips), room)));
    }

    void showContent() {
        const std::string& bytes = control().content();
        switch (control().contentKind()) {
        case ContentKind::Empty:
            clear();
            break;
        case ContentKind::PlainText:
            showPlainText(*this, bytes);
            break;
        case ContentKind::RichText:
            showRichText(*this, bytes);
            break;
        }
        layOutAtScale();
        moveCursor(QTextCursor::Start);
    }

    // The document at the window's scale: laid out for a screen of fewer dots per inch, its
    // sizes in points, its margins and its pictures come out smaller by the scale.
    void layOutAtScale() {
        const double scale = view().scale();
        document()->documentLayout()->setPaintDevice(scale == 1 ? nullptr
                                                                : &deviceAt(scale * logicalDpiY()));
    }

    static QPaintDevice& deviceAt(double dotsPerInch) {
        // One for each scale the window takes, kept while documents may be laid out for it.
        static std::map<int, QImage> devices;
        const int dotsPerMeter = static_cast<int>(std::lround(dotsPerInch / 0.0254));
        auto [it, made] = devices.try_emplace(dotsPerMeter, 1, 1, QImage::Format_RGB32);
        if (made) {
            it->second.setDotsPerMeterX(dotsPerMeter);
            it->second.setDotsPerMeterY(dotsPerMeter);
        }
        return it->second;
    }
};

} // namespace

const WidgetMaker makeRichTextWidget = makeWidget<RichTextWidget>;

} // namespace tb
