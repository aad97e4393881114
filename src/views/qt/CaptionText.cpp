/*
 * Prepares a control's caption for drawing or for speech; both paths first reduce its line breaks
 * to "\n".
 */
#include "CaptionText.h"

namespace tb {
namespace {

QString withNewlines(const std::string& caption) {
    QString s = QString::fromStdString(caption);
    // Pairs go first: were lone CRs replaced before them, each CR LF would become two breaks.
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

} // namespace

QString captionForDrawing(const std::string& caption) {
    return withNewlines(caption);
}

QString captionAsPlainText(const std::string& caption) {
    const QString s = withNewlines(caption);
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('&')) {
            // A doubled marker is consumed whole, so "A&&B &C" gives "A&B C".
            if (i + 1 < s.size() && s[i + 1] == QLatin1Char('&')) {
                out += QLatin1Char('&');
                ++i;
            }
            continue;
        }
        out += s[i] == QLatin1Char('\n') ? QLatin1Char(' ') : s[i];
    }
    return out.simplified();
}

} // namespace tb
