/*
 * Declares a Qt list view that also serves the form view as the ControlWidget of one ListBox, with
 * a model of its own supplying the rows.
 */
#pragma once

#include "ControlWidget.h"
#include "ListBoxModel.h"
#include "forms/ListBox.h"

#include <QListView>

namespace tb {

// The list box: one column of lines, one selected at a time.
class ListBoxWidget : public QListView, public ControlWidget {
public:
    ListBoxWidget(QtFormView& view, ListBox& list, QWidget* parent);

    QWidget* widget() override { return this; }
    void sync(Property p) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void syncSelection();
    void syncColours();

    ListBox& list_;
    // Holds a reference to the ListBox it reads, which must therefore outlive it; as a member it
    // is destroyed before the QListView base.
    ListBoxModel model_;
};

} // namespace tb
