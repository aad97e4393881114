#pragma once

#include <QString>
#include <QStringView>
#include <cstddef>
#include <string_view>

namespace tb {

// Bounds on what the view hands Qt to lay out. Qt lays out a paragraph whole, on the window's
// thread, in time that grows much faster than its length when it has nowhere to break a line;
// the engine's text stays as it is, only what is drawn is bounded.

// What ends text that is cut.
inline constexpr QChar Ellipsis(0x2026);

// One paragraph as it is shown, fed in pieces: a run of BreakEvery characters without a blank
// is followed by a zero-width space, where Qt may break the line, and at MaxLength characters the
// paragraph ends in "…" and shows nothing more.
class ShownParagraph {
public:
    static constexpr qsizetype BreakEvery = 256;
    static constexpr qsizetype MaxLength = 100000;

    // The next piece of the paragraph as shown; empty once the paragraph is full.
    QString add(QStringView text);
    bool full() const { return full_; }

private:
    qsizetype run_ = 0;
    qsizetype length_ = 0;
    bool full_ = false;
};

// Bounds on one page of the rich-text box. Qt lays out every block of a document before the box
// shows it, and a table's cells cost more than paragraphs; past these the rest is cut, and the
// page ends in "…". The reader may read far more items (paragraphs, runs, table parts) than
// the page shows, but no more than MaxReadItems, so that reading takes a fraction of a second.
struct ShownPage {
    static constexpr int MaxParagraphs = 20000;
    static constexpr int MaxCells = 2000;
    static constexpr std::size_t MaxReadItems = std::size_t{1} << 20;
};

// Plain text as shown, each of its lines (paragraphs) bounded by ShownParagraph.
QString shownPlainText(QStringView text);

// The first maxChars characters of UTF-8 text, for controls that can never show more.
std::string_view firstCharacters(std::string_view utf8, qsizetype maxChars);

} // namespace tb
