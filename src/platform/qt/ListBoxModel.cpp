/*
 * Presents the list's lines to Qt as a flat model that reads them from the list box on demand, so
 * refresh() must follow a change of the lines.
 */
#include "ListBoxModel.h"

#include <limits>

namespace tb {

int ListBoxModel::rowCount(const QModelIndex& parent) const {
    // Rows have no children.
    if (parent.isValid()) {
        return 0;
    }
    const auto n = list_.items().size();
    return n > static_cast<std::size_t>(std::numeric_limits<int>::max())
               ? std::numeric_limits<int>::max()
               : static_cast<int>(n);
}

QVariant ListBoxModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount() ||
        role != Qt::DisplayRole) {
        return {};
    }
    return QString::fromStdString(list_.items()[static_cast<std::size_t>(index.row())]);
}

void ListBoxModel::refresh() {
    // A reset makes attached views drop their selection and current row.
    beginResetModel();
    endResetModel();
}

} // namespace tb
