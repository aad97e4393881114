/*
 * Carries out a script one line at a time: run drops blanks and comments, splits the line into
 * words and picks the event by the first of them. Helpers then check the number of words, convert
 * the numbers and find the control, and each throws ScriptError before the event is raised if
 * something does not fit. The text event leaves this path early, because its value must keep the
 * blanks and "#" that the others lose. The dump event writes a snapshot of the window and launcher
 * to the output, so its place in the script decides which state is shown.
 */
#include "ScriptRunner.h"

#include "Snapshot.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tb::script {
namespace {

bool blank(char c) {
    return c == ' ' || c == '\t';
}

// A carriage return is dropped only at the end, where a line with a CR LF ending leaves it.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && blank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (blank(s.back()) || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

// A "#" at the start of the line or after a blank begins a comment.
std::string_view withoutComment(std::string_view s) {
    // The blank before "#" is required so that a word may contain one: "click a#b" stays whole,
    // while "click a # b" becomes "click a ".
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '#' && (i == 0 || blank(s[i - 1]))) {
            return s.substr(0, i);
        }
    }
    return s;
}

std::vector<std::string> words(std::string_view s) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && blank(s[i])) {
            ++i;
        }
        const std::size_t start = i;
        while (i < s.size() && !blank(s[i])) {
            ++i;
        }
        if (i > start) {
            out.emplace_back(s.substr(start, i - start));
        }
    }
    return out;
}

// The whole word must be the number: "12x" stops before the end and is refused, as are an empty
// word, "+5" and a value too large for long long. A leading minus is accepted.
std::optional<long long> integer(const std::string& s) {
    long long v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) {
        return std::nullopt;
    }
    return v;
}

// Callers narrow the result to int, so the limits they pass must lie within int's range.
long long integerIn(const std::string& s, long long low, long long high, const char* what) {
    const auto v = integer(s);
    if (!v || *v < low || *v > high) {
        throw ScriptError(std::string(what) + " must be a whole number from " +
                          std::to_string(low) + " to " + std::to_string(high) + ", not \"" + s +
                          "\"");
    }
    return *v;
}

int buttonOf(const std::string& s) {
    const auto v = integer(s);
    // Exactly one button is accepted; a sum such as 3 for left and right together is refused.
    if (!v || (*v != buttons::Left && *v != buttons::Right && *v != buttons::Middle)) {
        throw ScriptError("button must be 1 (left), 2 (right) or 4 (middle), not \"" + s + "\"");
    }
    return static_cast<int>(*v);
}

// The counts include the event's own word, so "click NAME" is 2.
void arguments(const std::vector<std::string>& args, std::size_t low, std::size_t high,
               const char* usage) {
    if (args.size() < low || args.size() > high) {
        throw ScriptError(std::string("usage: ") + usage);
    }
}

} // namespace

// Finds the control an event is meant for. The checks go from the general to the particular, so
// that the message names the first thing wrong: unknown name, index missing for an array, index
// given to a single control, no such element, hidden. The event name serves only the last message.
Control& ScriptRunner::visibleControl(const std::string& name, std::optional<int> index,
                                      const char* event) {
    bool isArray = false;
    bool known = false;
    int largest = -1;
    // The walk goes through all controls, since the elements of an array share one name and the
    // messages need the largest index. An index of 0 or more marks an element of an array.
    for (const Control* c : form_.controls()) {
        if (c->name() == name) {
            known = true;
            isArray = c->index() >= 0;
            largest = std::max(largest, c->index());
        }
    }
    if (!known) {
        throw ScriptError("the window has no control named \"" + name + "\"");
    }
    if (isArray && !index) {
        throw ScriptError(name + " is a control array: give an index from 0 to " +
                          std::to_string(largest));
    }
    if (!isArray && index) {
        throw ScriptError(name + " is not a control array: it takes no index");
    }
    // A single control is looked up with -1, the index that stands for no array here. For an array
    // the index was given, but it may still lie past the end or in a gap.
    Control* c = form_.findControl(name, index.value_or(-1));
    if (c == nullptr) {
        throw ScriptError(name + " has no element " + std::to_string(*index) + " (0 to " +
                          std::to_string(largest) + ")");
    }
    if (!c->visible()) {
        throw ScriptError(std::string(event) + ": " + c->displayName() +
                          " is hidden, so it cannot take the event");
    }
    return *c;
}

// The control named by args[1], with the index args[2] when the event's own words are three.
Control& ScriptRunner::target(const std::vector<std::string>& args, std::size_t count,
                              const char* event) {
    std::optional<int> index;
    // count is passed separately from args.size() because mousedown has its button as the last
    // word: "mousedown NAME 3 1" comes here with count 3 and index 3, "mousedown NAME 1" with
    // count 2 and no index.
    if (count == 3) {
        index = static_cast<int>(integerIn(args[2], 0, 1000, "INDEX"));
    }
    return visibleControl(args[1], index, event);
}

ListBox& ScriptRunner::list(const std::string& name, const char* event) {
    Control& c = visibleControl(name, std::nullopt, event);
    // The kind is checked first because the static_cast below does no check of its own.
    if (c.kind() != ControlKind::ListBox) {
        throw ScriptError(name + " is not a list box");
    }
    return static_cast<ListBox&>(c);
}

void ScriptRunner::selectItem(ListBox& box, const std::string& item) {
    // -1 is let through to setListIndex. With 3 items, -1 to 2 are accepted and 3 is refused
    // below; the upper limit keeps the later cast within int.
    const long long k = integerIn(item, -1, 1 << 30, "K");
    if (k >= box.listCount()) {
        throw ScriptError(box.name() + " holds " + std::to_string(box.listCount()) +
                          " items, so it has no item " + std::to_string(k));
    }
    box.setListIndex(static_cast<int>(k));
}

void ScriptRunner::mouseDown(const std::vector<std::string>& args) {
    arguments(args, 3, 4, "mousedown NAME [INDEX] BUTTON");
    const int button = buttonOf(args.back());
    // The window itself is not among the controls searched by name, so "Form" is handled before
    // the lookup and takes no index.
    if (args[1] == "Form") {
        if (args.size() != 3) {
            throw ScriptError("usage: mousedown Form BUTTON");
        }
        form_.mouseDown(button);
        return;
    }
    target(args, args.size() - 1, "mousedown").mouseDown(button);
}

void ScriptRunner::key(const std::vector<std::string>& args) {
    arguments(args, 3, 3, "key NAME CODE");
    Control& c = visibleControl(args[1], std::nullopt, "key");
    const auto code = static_cast<int>(integerIn(args[2], 0, 65535, "CODE"));
    // The script does not move the focus by itself: an earlier event must have given it to this
    // control, or the line fails and says who has it.
    if (!c.hasFocus()) {
        const Control* focused = form_.focusedControl();
        throw ScriptError("key: keys go to the control that has the focus, which is " +
                          (focused != nullptr ? focused->displayName() : std::string("none")) +
                          ", not " + c.displayName());
    }
    c.keyPress(code);
}

void ScriptRunner::text(std::string_view rest) {
    // The text runs to the end of the line, blanks and "#" included.
    std::size_t i = 0;
    // The name ends at the first blank, and just that one blank is dropped below. From "NAME  a #
    // b" the value is " a # b", with its second blank kept.
    while (i < rest.size() && !blank(rest[i])) {
        ++i;
    }
    const std::string name(rest.substr(0, i));
    if (name.empty()) {
        throw ScriptError("usage: text NAME REST-OF-LINE");
    }
    std::string_view value = rest.substr(i);
    // A name with nothing after it is allowed and sets the text to empty.
    if (!value.empty()) {
        value.remove_prefix(1);
    }
    Control& c = visibleControl(name, std::nullopt, "text");
    if (c.kind() != ControlKind::TextBox) {
        throw ScriptError(name + " is not a text box");
    }
    static_cast<TextBox&>(c).setText(std::string(value));
}

void ScriptRunner::resize(const std::vector<std::string>& args) {
    arguments(args, 3, 3, "resize WIDTH HEIGHT");
    // Both sizes are parsed before setSize is called, so a bad height does not leave the window
    // with only its width changed.
    double size[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
        const std::string& s = args[static_cast<std::size_t>(k + 1)];
        double v = 0;
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        // from_chars also reads "inf" and "nan" as numbers, which is why isfinite is needed.
        // Fractions and exponents pass: "1e3" is 1000.
        if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v) || v < 0) {
            throw ScriptError("a size must be a number of twips, 0 or more, not \"" + s + "\"");
        }
        size[k] = v;
    }
    form_.setSize(size[0], size[1]);
}

void ScriptRunner::run(std::string_view line) {
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    while (!line.empty() && blank(line.front())) {
        line.remove_prefix(1);
    }
    // This must come before the trimming and comment removal below. The check of the fifth
    // character keeps a longer word that merely begins with "text" from being taken for this
    // event.
    if (line.starts_with("text") && (line.size() == 4 || blank(line[4]))) {
        // Not trimmed at its end: trailing blanks belong to the text.
        std::string_view rest = line.substr(4);
        while (!rest.empty() && blank(rest.front())) {
            rest.remove_prefix(1);
        }
        text(rest);
        return;
    }
    line = trimmed(line);
    if (line.empty() || line.front() == '#') {
        return;
    }
    const std::vector<std::string> args = words(withoutComment(line));
    if (args.empty()) {
        return;
    }
    const std::string& event = args[0];
    if (event == "click") {
        arguments(args, 2, 3, "click NAME [INDEX]");
        target(args, args.size(), "click").click();
    } else if (event == "dblclick") {
        // For this list the third word is an item, not an array index, so it must be caught before
        // target() would read it as one. The item is selected first, as the double click acts on
        // the list's current state. Without a third word the double click goes to the list as it
        // stands.
        if (args.size() == 3 && args[1] == "lstList") {
            ListBox& box = list(args[1], "dblclick");
            selectItem(box, args[2]);
            box.dblClick();
            return;
        }
        arguments(args, 2, 3, "dblclick NAME [INDEX], or dblclick lstList K");
        target(args, args.size(), "dblclick").dblClick();
    } else if (event == "mousedown") {
        mouseDown(args);
    } else if (event == "rightclick") {
        arguments(args, 2, 3, "rightclick NAME [INDEX]");
        // The control is looked up once and used for both press and click; a second lookup would
        // throw if the press had hidden it.
        Control& c = target(args, args.size(), "rightclick");
        c.mouseDown(buttons::Right);
        // The press may have hidden what it was made on; then there is no click to release.
        if (c.visible()) {
            c.click();
        }
    } else if (event == "select") {
        arguments(args, 3, 3, "select lstList K");
        selectItem(list(args[1], "select"), args[2]);
    } else if (event == "key") {
        key(args);
    } else if (event == "resize") {
        resize(args);
    } else if (event == "launcher") {
        // Not a user event: it makes the launches that follow fail, succeed again, or wait
        // for the desktop's answer.
        arguments(args, 2, 2, "launcher fail|ok|later");
        if (args[1] == "fail") {
            launcher_.setResult(LaunchResult::Failed);
        } else if (args[1] == "ok") {
            launcher_.setResult(LaunchResult::Started);
        } else if (args[1] == "later") {
            launcher_.setResult(LaunchResult::Pending);
        } else {
            throw ScriptError("usage: launcher fail|ok|later");
        }
    } else if (event == "answer") {
        // Not a user event: the desktop answers every launch left waiting, and the window
        // takes the answers as they come.
        arguments(args, 2, 2, "answer fail|ok");
        // The word is checked here because answerPending gets only a bool: a mistyped "ok" would
        // otherwise count as "fail".
        if (args[1] != "fail" && args[1] != "ok") {
            throw ScriptError("usage: answer fail|ok");
        }
        launcher_.answerPending(args[1] == "ok");
        form_.postedEvents()->runWaiting();
    } else if (event == "dump") {
        arguments(args, 1, 1, "dump");
        // One snapshot ends with one line feed and is flushed at once, so a program reading
        // through a pipe gets it before the next event runs.
        out_ << snapshotOf(form_, launcher_) << '\n' << std::flush;
    } else {
        throw ScriptError("unknown event \"" + event +
                          "\" (click, dblclick, mousedown, rightclick, select, key, text, "
                          "resize, launcher, answer, dump)");
    }
}

} // namespace tb::script
