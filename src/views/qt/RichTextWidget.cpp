#include "EngineWidget.h"
#include "RichTextToQt.h"
#include "forms/RichTextBox.h"

#include <QTextEdit>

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
        case Property::WrapWidth: {
            const double twips = control().wrapWidth();
            if (twips > 0) {
                setLineWrapMode(QTextEdit::FixedPixelWidth);
                setLineWrapColumnOrWidth(QtFormView::toPixels(0, 0, twips, 0).width());
            } else {
                setLineWrapMode(QTextEdit::WidgetWidth);
            }
            break;
        }
        default:
            break;
        }
    }

private:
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
        moveCursor(QTextCursor::Start);
    }
};

} // namespace

const WidgetMaker makeRichTextWidget = makeWidget<RichTextWidget>;

} // namespace tb
