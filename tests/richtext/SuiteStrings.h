#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tb::rtf::test {

// A case written inside a suite's test code: an RTF string and the result the suite expects.
struct CodeCase {
    std::string name;     // file and line of the check
    std::string rtf;      // the string as a file's bytes: characters up to U+00FF as one byte,
                          // others as \uN? (what a reader of the string sees)
    std::string expected; // UTF-8
    bool lossy = false;   // the suite was told to drop or replace what it cannot decode
};

// striprtf's: self.assertEqual(expected, rtf_to_text(rtf)) in tests/test_*.py, with the strings
// given directly or bound to names before.
std::vector<CodeCase> striprtfCodeCases(const std::filesystem::path& testsFolder);

// rtfpipe's: TestConvert(rtf, html), and AssertEqual(html, output) where output is
// Rtf.ToHtml(rtf), in RtfPipe.Tests/*.cs.
std::vector<CodeCase> rtfpipeCodeCases(const std::filesystem::path& testsFolder);

} // namespace tb::rtf::test
