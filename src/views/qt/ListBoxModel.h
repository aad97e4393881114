#pragma once

#include "forms/ListBox.h"

#include <QAbstractListModel>

namespace tb {

// The list box's items as Qt reads them, straight from the engine's object: only the rows on
// screen are ever turned into text, so a list of any length costs one reset.
class ListBoxModel : public QAbstractListModel {
public:
    explicit ListBoxModel(const ListBox& list, QObject* parent = nullptr)
        : QAbstractListModel(parent), list_(list) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // The items were replaced.
    void refresh();
    // Every row this many pixels high, whatever its font or script.
    void setRowHeight(int pixels);

private:
    const ListBox& list_;
    int rowHeight_ = 0;
};

} // namespace tb
