#include "CaptionLayout.h"

#include "CaptionText.h"
#include "QtFormView.h"
#include "ShownText.h"
#include "forms/Label.h"

#include <QFontMetrics>
#include <QWidget>
#include <algorithm>

namespace tb {

CaptionLayout layOutCaption(const Label& label, const QRect& area, const QFontMetrics& metrics) {
    CaptionLayout layout;
    layout.box = area;
    if (label.borderStyle() != 0) {
        // A thin line leaves a two-line caption the room the label was sized for.
        layout.box.adjust(CaptionBorderPixels, CaptionBorderPixels, -CaptionBorderPixels,
                          -CaptionBorderPixels);
    }
    int horizontal = Qt::AlignLeft;
    if (label.alignment() == Alignment::Centre) {
        horizontal = Qt::AlignHCenter;
    } else if (label.alignment() == Alignment::Right) {
        horizontal = Qt::AlignRight;
    }
    // No glyph is much narrower than two pixels nor a line lower than four: more characters than
    // that can never show, and laying them all out would hold up the window.
    const qsizetype visible = std::max<qsizetype>(4096, qsizetype{layout.box.width() / 2 + 1} *
                                                            (layout.box.height() / 4 + 1));
    const std::string_view shown = firstCharacters(label.caption(), visible);
    layout.text = captionForDrawing(std::string(shown));
    const int flags = horizontal | Qt::TextWordWrap | Qt::TextShowMnemonic;
    const QRect needed = metrics.boundingRect(layout.box, flags | Qt::AlignTop, layout.text);
    const bool fitsInHeight = needed.height() <= layout.box.height();
    layout.flags = flags | (fitsInHeight ? Qt::AlignVCenter : Qt::AlignTop);
    layout.whole = fitsInHeight && needed.width() <= layout.box.width() &&
                   shown.size() == label.caption().size();
    return layout;
}

bool captionFits(const QtFormView& view, const Label& label) {
    const QWidget* widget = view.widgetOf(label);
    if (widget == nullptr || label.caption().empty()) {
        return true;
    }
    return layOutCaption(label, widget->rect(), QFontMetrics(widget->font())).whole;
}

} // namespace tb
