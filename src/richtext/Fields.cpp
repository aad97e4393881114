/*
 * Keeps one record a field, reached by the index open gives out. The instruction grows by a
 * character at a time and is parsed only when link or symbol asks for it. link accepts any index;
 * the other methods do not check theirs and need one that open returned, other than -1.
 */
#include "Fields.h"

#include "Bounds.h"
#include "CodePage.h"
#include "FieldInstruction.h"
#include "text/Utf8.h"

namespace tb::rtf {

std::int32_t Fields::open() {
    if (fields_.size() >= MaxFields) {
        return -1;
    }
    fields_.emplace_back();
    return static_cast<std::int32_t>(fields_.size() - 1);
}

void Fields::addToInstruction(std::int32_t field, char32_t c) {
    std::string& instruction = fields_[static_cast<std::size_t>(field)].instruction;
    // Characters past the bound are dropped, and the part already collected is still parsed.
    if (instruction.size() < MaxFieldInstruction) {
        appendUtf8(instruction, c);
    }
}

void Fields::markShown(std::int32_t field) {
    fields_[static_cast<std::size_t>(field)].shown = true;
}

std::int32_t Fields::link(std::int32_t field, std::vector<std::string>& links) {
    if (field < 0 || static_cast<std::size_t>(field) >= fields_.size()) {
        return -1;
    }
    Field& f = fields_[static_cast<std::size_t>(field)];
    // The answer is kept, -1 included, so the instruction has to be complete before the first
    // call: what is added later no longer changes the link.
    if (f.link == -2) {
        std::string target = hyperlinkTarget(f.instruction);
        if (target.empty()) {
            f.link = -1;
        } else {
            links.push_back(std::move(target));
            f.link = static_cast<std::int32_t>(links.size() - 1);
        }
    }
    return f.link;
}

std::optional<Run> Fields::symbol(std::int32_t field, const CharFormat& around, FontTable& fonts,
                                  int codePage) const {
    const Field& f = fields_[static_cast<std::size_t>(field)];
    if (f.shown) {
        return std::nullopt;
    }
    const auto symbol = symbolField(f.instruction);
    if (!symbol) {
        return std::nullopt;
    }
    Run run;
    run.format = around;
    int page = 0;
    if (!symbol->font.empty()) {
        const FontTable::Entry entry = fonts.named(symbol->font);
        run.format.font = entry.index;
        page = entry.codePage;
    }
    if (symbol->halfPoints > 0) {
        run.format.halfPoints = static_cast<std::uint16_t>(symbol->halfPoints);
    }
    char32_t c = symbol->code;
    // A code below 0x100 is a byte in the named font's page, or in codePage if that font has none.
    // Larger codes, and those marked as Unicode, are used as code points directly.
    if (!symbol->unicode && c < 0x100) {
        c = CodePage::get(page != 0 ? page : codePage).decode(static_cast<unsigned char>(c));
    }
    appendUtf8(run.text, c);
    return run;
}

} // namespace tb::rtf
