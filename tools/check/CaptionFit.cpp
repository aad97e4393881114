/*
 * Measures a caption with its widget's own font and compares the wrapped text's bounds with the
 * room inside the frame; a caption without a widget or text counts as fitting.
 */
#include "CaptionFit.h"

#include "forms/Label.h"
#include "views/qt/CaptionText.h"
#include "views/qt/QtFormView.h"

#include <QFontMetrics>
#include <QWidget>

namespace tb::check {

bool captionFits(const QtFormView& view, const Label& caption) {
    const QWidget* widget = view.widgetOf(caption);
    if (widget == nullptr || caption.caption().empty()) {
        return true;
    }
    QRect box = widget->rect();
    if (caption.borderStyle() != 0) {
        // A border takes 2 pixels from each side, so a 100 by 20 widget leaves 96 by 16.
        box.adjust(2, 2, -2, -2);
    }
    // The label's own drawing flags: the same text wraps to the same lines.
    const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic;
    const QRect needed =
        QFontMetrics(widget->font()).boundingRect(box, flags, captionForDrawing(caption.caption()));
    return needed.height() <= box.height() && needed.width() <= box.width();
}

} // namespace tb::check
