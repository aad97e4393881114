/*
 * Turns a manifest into text and back. text() writes one record per line, a keyword followed by
 * tab-separated fields, and parse() accepts just those records under the same heading, so a change
 * to one needs the matching change in the other. escaped() keeps tabs and line ends out of the
 * fields, which lets parse() cut lines and fields first and undo the escapes afterwards.
 */
#include "Manifest.h"

#include "text/TextDecoder.h"

#include <QCryptographicHash>
#include <charconv>
#include <sstream>

namespace tb::make {
namespace {

constexpr const char* Heading = "tunebank-make manifest 1";

// Fields are separated by tabs; a tab, a line end or a backslash in one is escaped.
std::string escaped(const std::string& s) {
    std::string out;
    for (const char c : s) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// A backslash takes the next character with it: t, n and r become control characters, and another
// character stands for itself, which turns a doubled backslash back into one. A lone backslash at
// the end is kept.
std::string unescaped(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        const char c = s[++i];
        out += c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c;
    }
    return out;
}

// Cuts at the raw tabs before unescaping, so a tab restored inside a path does not split it. Even
// an empty line gives one field, so parse() can rely on f[0].
std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t tab = line.find('\t'); tab != std::string::npos;
         tab = line.find('\t', start)) {
        out.push_back(unescaped(line.substr(start, tab - start)));
        start = tab + 1;
    }
    out.push_back(unescaped(line.substr(start)));
    return out;
}

// The whole string must be the number: "12" is taken, while "12x", an empty string and a value too
// large for Number are refused.
template <typename Number> bool number(const std::string& s, Number& v) {
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), v);
    return error == std::errc() && end == s.data() + s.size();
}

} // namespace

std::string Manifest::text() const {
    std::string out = std::string(Heading) + "\n";
    out += "# Written by tunebank-make: the files it made on this disc. It replaces or removes a\n"
           "# file only while the file is as recorded here, so keep this file with the disc.\n";
    for (const auto& [key, base] : baseNames) {
        out += "album\t" + escaped(base) + "\t" + escaped(key) + "\n";
    }
    for (const auto& [path, f] : files) {
        if (f.sha256.empty()) {
            out += "song\t" + std::to_string(f.size) + "\t" + std::to_string(f.modified) + "\t" +
                   escaped(path) + "\n";
        } else {
            out +=
                "file\t" + f.sha256 + "\t" + std::to_string(f.size) + "\t" + escaped(path) + "\n";
        }
    }
    for (const std::string& line : catalogueLines) {
        out += "line\t" + escaped(line) + "\n";
    }
    return out;
}

std::optional<Manifest> Manifest::parse(const std::string& text) {
    const std::vector<std::string> lines = splitLines(text);
    if (lines.empty() || lines[0] != Heading) {
        return std::nullopt;
    }
    Manifest m;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].empty() || lines[i][0] == '#') {
            continue;
        }
        const std::vector<std::string> f = fields(lines[i]);
        File file;
        if (f[0] == "album" && f.size() == 3) {
            // The base name comes before the key here, the reverse of the map. A repeated key
            // overwrites the earlier one.
            m.baseNames[f[2]] = f[1];
        } else if (f[0] == "file" && f.size() == 4 && f[1].size() == 64 &&
                   number(f[2], file.size)) {
            // The length test above is that of a SHA-256 in hex, so a record with an empty hash,
            // the mark of a song, does not get in as a file.
            file.sha256 = f[1];
            m.files[f[3]] = file;
        } else if (f[0] == "song" && f.size() == 4 && number(f[1], file.size) &&
                   number(f[2], file.modified)) {
            m.files[f[3]] = file;
        } else if (f[0] == "line" && f.size() == 2) {
            m.catalogueLines.push_back(f[1]);
        } else {
            // One bad record drops the whole manifest, with what was read before it.
            return std::nullopt;
        }
    }
    return m;
}

std::string sha256(const std::string& bytes) {
    return QCryptographicHash::hash(
               QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())),
               QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

} // namespace tb::make
