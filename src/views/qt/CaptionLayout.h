#pragma once

#include <QRect>
#include <QString>

class QFontMetrics;

namespace tb {

class Label;
class QtFormView;

// How a label lays out its caption in a widget of its size: inside its border, aligned as the
// label says, wrapped at words, access keys shown, centred in height while it fits and from the
// top when it does not. The label draws by it and the disc checker asks it what shows.
struct CaptionLayout {
    QRect box;          // inside the border
    QString text;       // as drawn: at most what the box can ever show
    int flags = 0;      // for QPainter::drawText
    bool whole = false; // every line of the caption fits in the box
};

// The border the label draws, in pixels on each side.
inline constexpr int CaptionBorderPixels = 1;

CaptionLayout layOutCaption(const Label& label, const QRect& area, const QFontMetrics& metrics);

// Whether the view shows all of a caption in its label's widget (true for an empty caption);
// asked of a label the view has drawn.
bool captionFits(const QtFormView& view, const Label& label);

} // namespace tb
