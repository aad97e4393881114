/*
 * Turns a StyledDocument into one of two plain strings by walking its blocks depth first and
 * appending to a single output string passed down by reference. dumpText goes through
 * appendRowText and appendCellText, which call each other for tables inside cells. dumpRuns goes
 * through appendBlocksRuns, which calls itself for the blocks of a cell and writes one line for
 * each paragraph it meets. The document is only read, and no state is kept between calls.
 */
#include "DocumentDump.h"

#include <cstdio>

namespace tb::rtf {
namespace {

// Declared ahead because the two call each other: a row writes its cells, and a cell may hold a
// table with rows of its own.
void appendRowText(std::string& out, const TableRow& row);

void appendParagraphText(std::string& out, const Paragraph& paragraph) {
    for (const Run& run : paragraph.runs) {
        out += run.text;
    }
}

// The blocks of a cell are lines of their own: a line feed between them and none after the
// last, which the next cell's tab or the row's line feed follows.
void appendCellText(std::string& out, const TableCell& cell) {
    bool first = true;
    // Called before each paragraph or nested row, also an empty one. Paragraphs a and b in one
    // cell give a, a line feed and b; a cell without blocks adds nothing.
    const auto separate = [&] {
        if (!first) {
            out += '\n';
        }
        first = false;
    };
    for (const Block& block : cell.blocks) {
        if (const Paragraph* paragraph = block.paragraph()) {
            separate();
            appendParagraphText(out, *paragraph);
        } else if (const Table* table = block.table()) {
            for (const TableRow& row : table->rows) {
                separate();
                appendRowText(out, row);
            }
        }
    }
}

void appendRowText(std::string& out, const TableRow& row) {
    for (std::size_t i = 0; i < row.cells.size(); ++i) {
        // The tab depends on the position alone, so empty cells keep their column: three empty
        // cells give two tabs.
        if (i > 0) {
            out += '\t';
        }
        appendCellText(out, row.cells[i]);
    }
}

void appendJsonString(std::string& out, const std::string& s) {
    out += '"';
    for (const char c : s) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            // The cast matters where char is signed: UTF-8 bytes from 0x80 up are negative there
            // and would pass for control characters. With it they are copied unchanged. An escape
            // is six characters and a terminator, which fit the buffer.
            if (static_cast<unsigned char>(c) < 0x20) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned char>(c));
                out += buffer;
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

void appendColour(std::string& out, const std::optional<Rgb>& colour) {
    if (!colour) {
        out += "null";
        return;
    }
    char buffer[16];
    // Red 255, green 128 and blue 0 give "#FF8000", with the quotes that make it a JSON string.
    std::snprintf(buffer, sizeof buffer, "\"#%02X%02X%02X\"", colour->red, colour->green,
                  colour->blue);
    out += buffer;
}

const char* alignmentName(Alignment alignment) {
    switch (alignment) {
    case Alignment::Centre:
        return "center";
    case Alignment::Right:
        return "right";
    case Alignment::Justify:
        return "justify";
    // Left leaves the switch for the return below it, which also serves a value outside the
    // enumeration.
    case Alignment::Left:
        break;
    }
    return "left";
}

void appendParagraphRuns(std::string& out, const StyledDocument& document,
                         const Paragraph& paragraph) {
    out += "{\"align\":\"";
    out += alignmentName(paragraph.format.alignment);
    out += "\",\"runs\":[";
    // A flag rather than the run's index decides on the comma: pictures are skipped, and one at
    // the start would otherwise leave a comma before the first object.
    bool first = true;
    for (const Run& run : paragraph.runs) {
        if (run.picture >= 0) {
            continue;
        }
        if (!first) {
            out += ',';
        }
        first = false;
        const CharFormat& f = run.format;
        out += "{\"text\":";
        appendJsonString(out, run.text);
        out += f.bold ? ",\"bold\":true" : ",\"bold\":false";
        out += f.italic ? ",\"italic\":true" : ",\"italic\":false";
        out += f.underline ? ",\"underline\":true" : ",\"underline\":false";
        out += f.strike ? ",\"strike\":true" : ",\"strike\":false";
        out += ",\"size\":";
        // Half points become points in whole numbers: 23 gives 11 and then .5, while 24 gives just
        // 12.
        out += std::to_string(f.halfPoints / 2);
        if (f.halfPoints % 2 != 0) {
            out += ".5";
        }
        out += ",\"font\":";
        if (const Font* font = document.fontOf(f)) {
            appendJsonString(out, font->name);
        } else {
            out += "null";
        }
        out += ",\"color\":";
        appendColour(out, f.colour);
        out += ",\"background\":";
        appendColour(out, f.background);
        out += '}';
    }
    out += "]}\n";
}

void appendBlocksRuns(std::string& out, const StyledDocument& document,
                      const std::vector<Block>& blocks) {
    for (const Block& block : blocks) {
        if (const Paragraph* paragraph = block.paragraph()) {
            appendParagraphRuns(out, document, *paragraph);
        } else if (const Table* table = block.table()) {
            // Rows and cells leave no mark in the output; only the order of their paragraphs shows
            // where they were.
            for (const TableRow& row : table->rows) {
                for (const TableCell& cell : row.cells) {
                    appendBlocksRuns(out, document, cell.blocks);
                }
            }
        }
    }
}

} // namespace

std::string dumpText(const StyledDocument& document) {
    std::string out;
    for (const Block& block : document.blocks) {
        if (const Paragraph* paragraph = block.paragraph()) {
            appendParagraphText(out, *paragraph);
            out += '\n';
        } else if (const Table* table = block.table()) {
            for (const TableRow& row : table->rows) {
                appendRowText(out, row);
                out += '\n';
            }
        }
    }
    return out;
}

std::string dumpRuns(const StyledDocument& document) {
    std::string out;
    appendBlocksRuns(out, document, document.blocks);
    return out;
}

} // namespace tb::rtf
