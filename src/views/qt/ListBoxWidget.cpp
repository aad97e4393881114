#include "ListBoxWidget.h"

#include "QtColours.h"
#include "QtFormView.h"

#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>

namespace tb {

ListBoxWidget::ListBoxWidget(QtFormView& view, ListBox& list, QWidget* parent)
    : QListView(parent), ControlWidget(view, list), list_(list), model_(list) {
    setModel(&model_);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextElideMode(Qt::ElideNone);
    setContextMenuPolicy(Qt::NoContextMenu);
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Plain);
    setLineWidth(1);
    // The selected line, not the current one: Qt makes the first line current on focus
    // without selecting it, and the list box then still has none.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!this->view().applying()) {
            const QModelIndexList rows = selectionModel()->selectedIndexes();
            this->view().listIndexChosen(list_, rows.isEmpty() ? -1 : rows.first().row());
        }
    });
    syncColours();
}

void ListBoxWidget::sync(Property p) {
    switch (p) {
    case Property::Items:
        model_.refresh();
        syncSelection();
        break;
    case Property::ListIndex:
        syncSelection();
        break;
    case Property::ForeColor:
    case Property::BackColor:
        syncColours();
        break;
    default:
        break;
    }
}

void ListBoxWidget::syncSelection() {
    const int i = list_.listIndex();
    if (i < 0) {
        selectionModel()->clear();
        return;
    }
    const QModelIndex index = model_.index(i, 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

void ListBoxWidget::syncColours() {
    setBoxColours(*this, list_.backColor(), list_.foreColor());
}

void ListBoxWidget::mousePressEvent(QMouseEvent* event) {
    QListView::mousePressEvent(event);
    view().mousePressed(list_, viewport(), event);
    event->accept();
}

void ListBoxWidget::mouseReleaseEvent(QMouseEvent* event) {
    QListView::mouseReleaseEvent(event);
    view().mouseReleased(list_, viewport(), event);
    event->accept();
}

void ListBoxWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    // The press selects the line under the pointer before the handler reads the selection.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid()) {
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    }
    view().mouseDoubleClicked(list_, viewport(), event);
    event->accept();
}

void ListBoxWidget::keyPressEvent(QKeyEvent* event) {
    view().keyPressed(list_, event);
    if (isVisible()) {
        QListView::keyPressEvent(event);
    }
    event->accept();
}

void ListBoxWidget::focusInEvent(QFocusEvent* event) {
    QListView::focusInEvent(event);
    view().focusEntered(list_);
}

} // namespace tb
