#include "LabelWidget.h"

#include "CaptionText.h"
#include "QtColours.h"
#include "QtFormView.h"
#include "ShownText.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <qdrawutil.h>

namespace tb {

LabelWidget::LabelWidget(QtFormView& view, Label& label, QWidget* parent)
    : QWidget(parent), ControlWidget(view, label), label_(label) {
    setFocusPolicy(Qt::NoFocus);
}

void LabelWidget::sync(Property p) {
    if (p == Property::Font) {
        QFont f = font();
        f.setBold(label_.fontBold());
        f.setItalic(label_.fontItalic());
        setFont(f);
    }
    update();
}

void LabelWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPalette& pal = palette();
    if (label_.backStyle() != 0) {
        p.fillRect(rect(), toQColor(label_.backColor(), pal));
    }
    QRect box = rect();
    if (label_.borderStyle() != 0) {
        // A thin sunken line leaves a two-line caption the room the label was sized for.
        qDrawShadePanel(&p, box, pal, true, 1);
        box.adjust(1, 1, -1, -1);
    }
    if (label_.caption().empty()) {
        return;
    }
    int horizontal = Qt::AlignLeft;
    if (label_.alignment() == Alignment::Centre) {
        horizontal = Qt::AlignHCenter;
    } else if (label_.alignment() == Alignment::Right) {
        horizontal = Qt::AlignRight;
    }
    // No glyph is much narrower than two pixels nor a line lower than four: more characters than
    // that can never show, and laying them all out would hold up the window.
    const qsizetype visible =
        std::max<qsizetype>(4096, qsizetype{box.width() / 2 + 1} * (box.height() / 4 + 1));
    const QString text = captionForDrawing(std::string(firstCharacters(label_.caption(), visible)));
    const int flags = horizontal | Qt::TextWordWrap | Qt::TextShowMnemonic;
    // Centred in height while it fits; a caption too long for the label shows its first lines.
    const QRect needed = p.fontMetrics().boundingRect(box, flags | Qt::AlignTop, text);
    const int vertical = needed.height() <= box.height() ? Qt::AlignVCenter : Qt::AlignTop;
    p.setPen(toQColor(label_.foreColor(), pal));
    p.drawText(box, flags | vertical, text);
}

void LabelWidget::mousePressEvent(QMouseEvent* event) {
    view().mousePressed(label_, this, event);
    event->accept();
}

void LabelWidget::mouseReleaseEvent(QMouseEvent* event) {
    view().mouseReleased(label_, this, event);
    event->accept();
}

void LabelWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    view().mouseDoubleClicked(label_, this, event);
    event->accept();
}

} // namespace tb
