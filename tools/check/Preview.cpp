/*
 * Saves a picture of the view as PNG, whatever extension the path has.
 */
#include "Preview.h"

#include "views/qt/QtFormView.h"

#include <QPixmap>
#include <QString>

namespace tb::check {

bool savePreview(QtFormView& view, const std::string& path) {
    return view.grab().save(QString::fromStdString(path), "PNG");
}

} // namespace tb::check
