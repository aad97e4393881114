#include "EngineWidget.h"
#include "ListBoxModel.h"
#include "QtColours.h"
#include "forms/ListBox.h"

#include <QItemSelectionModel>
#include <QListView>

namespace tb {
namespace {

// A row of the list box is this high in every theme and script, as the lists' heights assume.
constexpr double RowHeight = 200;

// The list box: one column of lines, one selected at a time.
class ListBoxWidget final : public EngineWidget<QListView, ListBox> {
public:
    using EngineWidget::EngineWidget;

    void setUp() {
        model_.setRowHeight(view().pixels(RowHeight));
        setModel(&model_);
        setUniformItemSizes(true);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // A line wider than the list ends in "…" inside it, so that a notice naming a long
        // file still reads as cut; the list has no horizontal scroll bar.
        setTextElideMode(Qt::ElideRight);
        setContextMenuPolicy(Qt::NoContextMenu);
        setFrameShape(QFrame::Box);
        setFrameShadow(QFrame::Plain);
        setLineWidth(1);
        // The selected line, not the current one: Qt makes the first line current on focus
        // without selecting it, and the list box then still has none.
        connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
            if (!this->view().applying()) {
                const QModelIndexList rows = selectionModel()->selectedIndexes();
                this->view().listIndexChosen(control(), rows.isEmpty() ? -1 : rows.first().row());
            }
        });
    }

    void sync(Property p) override {
        if (p == Property::Items) {
            model_.refresh();
        }
        if (p == Property::Items || p == Property::ListIndex) {
            const int i = control().listIndex();
            if (i < 0) {
                selectionModel()->clear();
            } else {
                selectionModel()->setCurrentIndex(model_.index(i, 0),
                                                  QItemSelectionModel::ClearAndSelect);
            }
        } else if (p == Property::ForeColor || p == Property::BackColor) {
            setBoxColours(*this, control().backColor(), control().foreColor());
        } else if (p == Property::Font) {
            model_.setRowHeight(view().pixels(RowHeight));
        }
    }

protected:
    void focusInEvent(QFocusEvent* event) override {
        EngineWidget::focusInEvent(event);
        // Qt makes the first line current without selecting it, so the first arrow key would
        // select the second; with no line current, it selects the first.
        if (!selectionModel()->hasSelection()) {
            selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        }
    }

    void qtDoubleClick(QMouseEvent* event) override {
        // The press selects the line under the pointer before the handler reads the selection.
        const QModelIndex index = indexAt(event->position().toPoint());
        if (index.isValid()) {
            selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        }
    }

private:
    ListBoxModel model_{control()};
};

} // namespace

const WidgetMaker makeListBoxWidget = makeWidget<ListBoxWidget>;

} // namespace tb
