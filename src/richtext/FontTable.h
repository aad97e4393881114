#pragma once

#include "ControlWords.h"
#include "StyledDocument.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace tb::rtf {

// The fonts of \fonttbl by their numbers in the file, each with the code page its bytes are in.
// Fonts go into the document's list once a name, so a table that repeats itself costs no more.
class FontTable {
public:
    struct Entry {
        std::int32_t index; // into the document's fonts; -1 for none
        int codePage;       // 0: the document's
    };

    explicit FontTable(std::vector<Font>& fonts) : fonts_(fonts) {}

    // \fonttbl starts the table.
    void begin() { pending_ = Pending{}; }
    // A word inside the table; false when it is none of the table's own.
    bool word(Word w, std::int32_t param);
    // A character of an entry's name; ';' ends the entry.
    void nameCharacter(char32_t c);
    // The entry being read is complete (its group closed).
    void commit();
    // The page for the characters of the name being read: a symbol font's name is ordinary
    // text, only its characters use its layout.
    int namePage() const;

    const Entry* find(std::int32_t number) const;
    // The font of that name, as a SYMBOL field names it: the table's entry of that name, else a
    // new one with the symbol layout of the usual symbol fonts.
    Entry named(const std::string& name);

private:
    struct Pending {
        bool active = false;
        std::int32_t number = 0;
        FontFamily family = FontFamily::Nil;
        int charset = -1;
        int codePage = 0;
        std::string name;
    };

    int pendingCodePage() const;

    std::vector<Font>& fonts_;
    std::unordered_map<std::int32_t, Entry> byNumber_;
    std::unordered_map<std::string, Entry> byName_;
    Pending pending_;
};

} // namespace tb::rtf
