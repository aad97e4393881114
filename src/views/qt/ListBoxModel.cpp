#include "ListBoxModel.h"

#include "ShownText.h"

#include <QSize>
#include <limits>

namespace tb {
namespace {

// Far wider than any list box; Qt would lay out a longer line whole each time it is drawn.
constexpr qsizetype MaxShownCharacters = 4096;

} // namespace

int ListBoxModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) {
        return 0;
    }
    const auto n = list_.items().size();
    return n > static_cast<std::size_t>(std::numeric_limits<int>::max())
               ? std::numeric_limits<int>::max()
               : static_cast<int>(n);
}

QVariant ListBoxModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) {
        return {};
    }
    if (role == Qt::SizeHintRole && rowHeight_ > 0) {
        // The list lays its rows out across its whole width; only the height is the row's.
        return QSize(1, rowHeight_);
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    const std::string& item = list_.items()[static_cast<std::size_t>(index.row())];
    const std::string_view shown = firstCharacters(item, MaxShownCharacters);
    QString text = QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size()));
    if (shown.size() < item.size()) {
        text += QChar(0x2026);
    }
    return text;
}

void ListBoxModel::setRowHeight(int pixels) {
    if (pixels != rowHeight_) {
        beginResetModel();
        rowHeight_ = pixels;
        endResetModel();
    }
}

void ListBoxModel::refresh() {
    beginResetModel();
    endResetModel();
}

} // namespace tb
