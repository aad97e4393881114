/*
 * Extracts RTF strings and their expected results from the source text of two other test suites,
 * without compiling or running them. Each source is decoded to code points and cut into names,
 * strings and punctuation, then scanned once from start to end while maps remember which names
 * hold strings and which hold conversion results. A check becomes a case only when both of its
 * sides can be worked out from tokens already seen in the same file; other checks are passed over
 * silently. The maps start empty for each file but ignore function scope, so a later binding of a
 * name replaces the earlier one.
 */
#include "SuiteStrings.h"

#include "text/Utf8.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>

namespace tb::rtf::test {
namespace {

namespace fs = std::filesystem;

// Decides which comment marks and string forms tokenize accepts, and how Reader joins neighbouring
// strings.
enum class Language { Python, CSharp };

// For a String, text is the decoded value without quotes or prefix; for a Name it is the spelling
// in the source.
struct Token {
    enum class Kind { Name, String, Punct } kind;
    std::u32string text;
    // The line where the token starts, counted from 1, even for a string that runs over several
    // lines.
    int line;
};

std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b0 = static_cast<unsigned char>(s[i++]);
        int extra = b0 < 0x80 ? 0 : b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : 1;
        // The mask keeps the payload bits of the lead byte: for E2 82 AC extra is 2, the mask 0x3F
        // >> 2 is 0x0F, and the bits 2, 02 and 2C join to U+20AC.
        char32_t c = extra == 0 ? b0 : b0 & (0x3F >> extra);
        // The test on i stops a sequence cut off by the end of the input from reading past s.
        while (extra-- > 0 && i < s.size()) {
            c = (c << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
        }
        out += c;
    }
    // Left in place, a byte order mark would become a punctuation token ahead of the first name.
    if (out.starts_with(U"\uFEFF")) {
        out.erase(0, 1);
    }
    return out;
}

// ASCII only. Digits count as well, so a number in the source also becomes a Name token.
bool nameChar(char32_t c) {
    return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The escape after a backslash at s[i] (i just past it), both languages' common forms.
char32_t escape(const std::u32string& s, std::size_t& i) {
    // There must be a character at s[i]; both callers check i + 1 < s.size() before they step over
    // the backslash.
    const char32_t c = s[i++];
    const auto hex = [&](std::size_t n) {
        const std::string digits(s.begin() + static_cast<std::ptrdiff_t>(i),
                                 s.begin() +
                                     static_cast<std::ptrdiff_t>(std::min(i + n, s.size())));
        i += digits.size();
        return static_cast<char32_t>(std::strtoul(digits.c_str(), nullptr, 16));
    };
    switch (c) {
    case 'n':
        return '\n';
    case 'r':
        return '\r';
    case 't':
        return '\t';
    case '0':
        return 0;
    case 'x':
        return hex(2);
    case 'u':
        return hex(4);
    default:
        return c; // \\, \", \'
    }
}

// A Python string literal at s[i] (past its prefix), single or triple quoted; i moves past it.
std::u32string pythonString(const std::u32string& s, std::size_t& i, int& line, bool raw) {
    const char32_t quote = s[i];
    // Three equal quotes open a triple-quoted string. An empty '' followed by something else fails
    // that comparison, so close is one quote and the loop below ends at once with an empty value.
    const std::u32string close(s.compare(i, 3, std::u32string(3, quote)) == 0 ? 3 : 1, quote);
    i += close.size();
    std::u32string value;
    while (i < s.size() && s.compare(i, close.size(), close) != 0) {
        if (s[i] == '\n') {
            ++line;
        }
        if (s[i] == '\\' && i + 1 < s.size()) {
            // A raw string keeps the backslash and the character after it. Taking both together
            // means that a quote after a backslash does not end the string, as in Python.
            if (raw) {
                value += s[i++];
                value += s[i++];
            } else if (s[i + 1] == '\n') {
                // A backslash before a line end continues the string: neither character enters the
                // value, but the line still counts.
                i += 2;
                ++line;
            } else {
                ++i;
                value += escape(s, i);
            }
            continue;
        }
        value += s[i++];
    }
    // For a string that is never closed this moves i beyond s.size(), which the loop in tokenize
    // takes as the end of the input.
    i += close.size();
    return value;
}

// The order of the branches matters: comments are tried before punctuation, and names before
// quotes, so that the letters of a Python prefix are seen together with the quote that follows
// them.
std::vector<Token> tokenize(const std::u32string& s, Language language) {
    std::vector<Token> tokens;
    int line = 1;
    std::size_t i = 0;
    const auto add = [&](Token::Kind kind, std::u32string text, int at) {
        tokens.push_back(Token{kind, std::move(text), at});
    };
    while (i < s.size()) {
        const char32_t c = s[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (language == Language::Python && c == '#') {
            while (i < s.size() && s[i] != '\n') {
                ++i;
            }
        } else if (language == Language::CSharp && s.compare(i, 2, U"//") == 0) {
            while (i < s.size() && s[i] != '\n') {
                ++i;
            }
        } else if (language == Language::CSharp && s.compare(i, 2, U"/*") == 0) {
            const std::size_t end = s.find(U"*/", i + 2);
            // Line ends inside the comment are counted here because i jumps over them; without
            // this later cases would be named after the wrong line.
            line += static_cast<int>(std::count(s.begin() + static_cast<std::ptrdiff_t>(i),
                                                end == std::u32string::npos
                                                    ? s.end()
                                                    : s.begin() + static_cast<std::ptrdiff_t>(end),
                                                U'\n'));
            i = end == std::u32string::npos ? s.size() : end + 2;
        } else if (nameChar(c)) {
            std::size_t end = i;
            while (end < s.size() && nameChar(s[end])) {
                ++end;
            }
            const std::u32string word = s.substr(i, end - i);
            // A string's prefix: r"" in Python, @"" and $"" in C# (see below).
            const bool prefix = language == Language::Python && end < s.size() &&
                                (s[end] == '"' || s[end] == '\'') && word.size() <= 2 &&
                                word.find_first_not_of(U"rRbBuUfF") == std::u32string::npos;
            // In rb"x" the word rb touches the quote and is dropped as a prefix. A word with other
            // letters, more than two letters or no quote right after it is an ordinary name.
            if (!prefix) {
                add(Token::Kind::Name, word, line);
                i = end;
                continue;
            }
            i = end;
            // Copied before the call, because pythonString advances line through a multi-line
            // string.
            const int at = line;
            add(Token::Kind::String,
                pythonString(s, i, line, word.find_first_of(U"rR") != std::u32string::npos), at);
        } else if (c == '"' || c == '\'' ||
                   (language == Language::CSharp && (c == '@' || c == '$') && i + 1 < s.size() &&
                    (s[i + 1] == '"' || s[i + 1] == '@' || s[i + 1] == '$'))) {
            // Python's plain strings, C#'s "..." with escapes and @"..." verbatim with "".
            bool verbatim = false;
            // Accepts the marks in either order, so $@"..." and @$"..." are both verbatim, while
            // $"..." alone keeps its escapes.
            while (i < s.size() && (s[i] == '@' || s[i] == '$')) {
                verbatim = verbatim || s[i] == '@';
                ++i;
            }
            if (language == Language::Python) {
                const int at = line;
                add(Token::Kind::String, pythonString(s, i, line, false), at);
                continue;
            }
            const char32_t quote = s[i];
            ++i;
            const int at = line;
            std::u32string value;
            while (i < s.size()) {
                if (s[i] == quote) {
                    // In a verbatim string a doubled quote stands for one quote, so @"a""b" gives
                    // a"b; a single one closes the string.
                    if (verbatim && i + 1 < s.size() && s[i + 1] == quote) {
                        value += quote;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                if (s[i] == '\n') {
                    ++line;
                }
                // Verbatim strings skip this step and keep their backslashes. RTF depends on it:
                // in @"{\rtf1}" the \r would otherwise turn into a carriage return.
                if (!verbatim && s[i] == '\\' && i + 1 < s.size()) {
                    ++i;
                    value += escape(s, i);
                    continue;
                }
                value += s[i++];
            }
            // A C# character literal is filed as Punct, so Reader does not take it for a string
            // operand.
            add(quote == '\'' && language == Language::CSharp ? Token::Kind::Punct
                                                              : Token::Kind::String,
                value, at);
        } else {
            // One token for each character, so == arrives as two = tokens. The scanners look like
            // they see an assignment, but the second = is no expression and nothing gets bound.
            add(Token::Kind::Punct, std::u32string(1, c), line);
            ++i;
        }
    }
    return tokens;
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as empty and
// so gives no tokens.
std::u32string readSource(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return decodeUtf8(std::string{std::istreambuf_iterator<char>(in), {}});
}

std::string asFileBytes(const std::u32string& s) {
    std::string out;
    for (const char32_t c : s) {
        if (c <= 0xFF) {
            out += static_cast<char>(c);
        } else {
            const long v = c < 0x8000 ? static_cast<long>(c) : static_cast<long>(c) - 0x10000;
            out += "\\u" + std::to_string(v) + "?";
        }
    }
    return out;
}

std::string asUtf8(const std::u32string& s) {
    std::string out;
    for (const char32_t c : s) {
        appendUtf8(out, c);
    }
    return out;
}

// Reads the value of a string expression at tokens[i]: strings joined by '+' (C#) or side by
// side, in parentheses or not (Python), or a name bound to one. i moves past it.
class Reader {
public:
    Reader(std::vector<Token> tokens, Language language)
        : t_(std::move(tokens)), language_(language) {}

    // Strings are ruled out so that one whose content is "=" or ")" does not pass for punctuation.
    // An index past the end gives false, which lets callers look several tokens ahead without
    // checking the size.
    bool is(std::size_t i, std::u32string_view text) const {
        return i < t_.size() && t_[i].kind != Token::Kind::String && t_[i].text == text;
    }
    bool name(std::size_t i) const { return i < t_.size() && t_[i].kind == Token::Kind::Name; }
    // Has no bounds check: call it only for an index below size(), or one that name() or is() has
    // just accepted.
    const Token& at(std::size_t i) const { return t_[i]; }
    std::size_t size() const { return t_.size(); }

    std::optional<std::u32string>
    expression(std::size_t& i, const std::map<std::u32string, std::u32string>& bound) const {
        // Works on a copy, so i is unchanged when the result is nullopt and the caller can try
        // another form from the same place.
        std::size_t k = i;
        bool parenthesised = false;
        // A parenthesis is accepted only with a string right after it; one that opens on a name is
        // not read.
        if (language_ == Language::Python && is(k, U"(") && k + 1 < t_.size() &&
            t_[k + 1].kind == Token::Kind::String) {
            parenthesised = true;
            ++k;
        }
        if (k < t_.size() && t_[k].kind == Token::Kind::Name) {
            const auto found = bound.find(t_[k].text);
            // A name followed by . or ( is a member access or a call, such as rtf.strip(), whose
            // value cannot be known from the tokens.
            if (found == bound.end() || is(k + 1, U".") || is(k + 1, U"(")) {
                return std::nullopt;
            }
            i = k + 1;
            return found->second;
        }
        std::u32string value;
        bool any = false;
        while (k < t_.size() && t_[k].kind == Token::Kind::String) {
            value += t_[k++].text;
            any = true;
            // The + is consumed only when a string follows, so otherwise i is left standing on it.
            if (language_ == Language::CSharp && is(k, U"+") && k + 1 < t_.size() &&
                t_[k + 1].kind == Token::Kind::String) {
                ++k;
            }
        }
        // k++ runs only when a parenthesis was opened, and steps over the closing one. Anything
        // else in that place makes the whole expression fail.
        if (!any || (parenthesised && !is(k++, U")"))) {
            return std::nullopt;
        }
        i = k;
        return value;
    }

private:
    std::vector<Token> t_;
    Language language_;
};

std::vector<fs::path> sources(const fs::path& folder, std::string_view prefix,
                              std::string_view extension) {
    std::vector<fs::path> files;
    std::error_code error;
    // With the error_code overload a missing folder gives an empty list and not an exception.
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string file = entry.path().filename().string();
        if (file.starts_with(prefix) && entry.path().extension() == extension) {
            files.push_back(entry.path());
        }
    }
    // Directory order is unspecified; sorting keeps the order of the cases the same from run to
    // run.
    std::sort(files.begin(), files.end());
    return files;
}

std::string caseName(const fs::path& file, int line) {
    return file.filename().string() + ":" + std::to_string(line);
}

} // namespace

std::vector<CodeCase> striprtfCodeCases(const fs::path& testsFolder) {
    std::vector<CodeCase> cases;
    for (const fs::path& file : sources(testsFolder, "test_", ".py")) {
        const Reader r(tokenize(readSource(file), Language::Python), Language::Python);
        std::map<std::u32string, std::u32string> bound;
        struct Result {
            std::u32string rtf;
            bool lossy;
        };
        // Maps a name to the RTF whose conversion was assigned to it: after text =
        // rtf_to_text(rtf), "text" leads to the string bound to rtf at that point.
        std::map<std::u32string, Result> results;
        for (std::size_t i = 0; i < r.size(); ++i) {
            if (r.name(i) && r.is(i + 1, U"=")) {
                std::size_t k = i + 2;
                if (const auto value = r.expression(k, bound)) {
                    bound[r.at(i).text] = *value;
                } else if (r.is(i + 2, U"rtf_to_text") && r.is(i + 3, U"(")) {
                    k = i + 4;
                    if (const auto rtf = r.expression(k, bound)) {
                        bool lossy = false;
                        // k stands just after the RTF argument, so this looks through the
                        // remaining arguments up to the first closing parenthesis. An errors=
                        // argument counts whatever its value is.
                        for (; k < r.size() && !r.is(k, U")"); ++k) {
                            lossy = lossy || (r.is(k, U"errors") && r.is(k + 1, U"="));
                        }
                        results[r.at(i).text] = Result{*rtf, lossy};
                    }
                }
                continue;
            }
            if (!r.is(i, U"assertEqual") || !r.is(i + 1, U"(")) {
                continue;
            }
            // One side is a result, the other the expected text.
            for (const bool resultFirst : {true, false}) {
                std::size_t k = i + 2;
                // The 0 is a placeholder; resultAt is read only when the result comes first.
                const std::size_t resultAt = resultFirst ? k : 0;
                std::optional<Result> result;
                std::optional<std::u32string> expected;
                if (resultFirst) {
                    if (!r.name(resultAt) || !results.contains(r.at(resultAt).text) ||
                        !r.is(resultAt + 1, U",")) {
                        // Goes on to the other argument order, not to the next token.
                        continue;
                    }
                    result = results.at(r.at(resultAt).text);
                    k = resultAt + 2;
                    expected = r.expression(k, bound);
                } else {
                    expected = r.expression(k, bound);
                    // After the expected text k stands on the comma, so the result's name has to
                    // be at k + 1.
                    if (!expected || !r.is(k, U",") || !r.name(k + 1) ||
                        !results.contains(r.at(k + 1).text)) {
                        continue;
                    }
                    result = results.at(r.at(k + 1).text);
                }
                if (result && expected) {
                    cases.push_back(CodeCase{caseName(file, r.at(i).line), asFileBytes(result->rtf),
                                             asUtf8(*expected), result->lossy});
                    // A check gives at most one case, even where both orders would fit.
                    break;
                }
            }
        }
    }
    return cases;
}

std::vector<CodeCase> rtfpipeCodeCases(const fs::path& testsFolder) {
    std::vector<CodeCase> cases;
    for (const fs::path& file : sources(testsFolder, "", ".cs")) {
        const Reader r(tokenize(readSource(file), Language::CSharp), Language::CSharp);
        std::map<std::u32string, std::u32string> bound;
        std::map<std::u32string, std::u32string> outputs; // output name: its RTF's name
        for (std::size_t i = 0; i < r.size(); ++i) {
            // Only declarations are followed, such as var x = ... or string x = ...; a plain
            // assignment to an existing variable binds nothing.
            if ((r.is(i, U"var") || r.is(i, U"string")) && r.name(i + 1) && r.is(i + 2, U"=")) {
                std::size_t k = i + 3;
                if (const auto value = r.expression(k, bound)) {
                    bound[r.at(i + 1).text] = *value;
                } else if (r.is(i + 3, U"Rtf") && r.is(i + 4, U".") && r.is(i + 5, U"ToHtml") &&
                           r.is(i + 6, U"(") && r.name(i + 7)) {
                    // Keeps the name of the RTF variable, not its value; the check below looks
                    // that name up in bound.
                    outputs[r.at(i + 1).text] = r.at(i + 7).text;
                }
                continue;
            }
            // The two checks take their arguments in opposite order: TestConvert has the RTF
            // first, AssertEqual the expected HTML.
            const bool convert = r.is(i, U"TestConvert");
            if ((!convert && !r.is(i, U"AssertEqual")) || !r.is(i + 1, U"(")) {
                continue;
            }
            std::size_t k = i + 2;
            std::optional<std::u32string> rtf;
            std::optional<std::u32string> html;
            if (convert) {
                rtf = r.expression(k, bound);
                if (rtf && r.is(k++, U",")) {
                    html = r.expression(k, bound);
                }
            } else {
                html = r.expression(k, bound);
                // Follows two steps from the second argument: output name to RTF name in outputs,
                // then RTF name to string in bound. If either is missing, rtf stays empty and no
                // case is added.
                if (html && r.is(k, U",") && r.name(k + 1) && outputs.contains(r.at(k + 1).text) &&
                    bound.contains(outputs.at(r.at(k + 1).text))) {
                    rtf = bound.at(outputs.at(r.at(k + 1).text));
                }
            }
            if (rtf && html) {
                cases.push_back(CodeCase{caseName(file, r.at(i).line), asFileBytes(*rtf),
                                         asUtf8(*html), false});
            }
        }
    }
    return cases;
}

} // namespace tb::rtf::test
