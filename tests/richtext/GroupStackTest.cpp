// The group stack: each closing brace gives back the state its opening brace found, within the
// depth bound and past it.
#include "richtext/GroupStack.h"

#include "ReadHelpers.h"

#include <gtest/gtest.h>

namespace tb::rtf {
namespace {

GroupState withSize(std::uint16_t halfPoints) {
    GroupState state;
    state.chars.halfPoints = halfPoints;
    return state;
}

TEST(GroupStack, ClosingGivesBackTheStateAroundTheGroup) {
    GroupStack stack(8);
    EXPECT_TRUE(stack.empty());
    stack.open(withSize(20));
    stack.open(withSize(30));
    EXPECT_EQ(stack.depth(), 2u);
    EXPECT_EQ(stack.close().chars.halfPoints, 30);
    EXPECT_EQ(stack.close().chars.halfPoints, 20);
    EXPECT_TRUE(stack.empty());
}

TEST(GroupStack, PastTheBoundGroupsGetTheDeepestKeptState) {
    GroupStack stack(2);
    stack.open(withSize(20));
    stack.open(withSize(30));
    stack.open(withSize(40)); // the state inside the second group, the deepest kept
    stack.open(withSize(50));
    stack.open(withSize(60));
    EXPECT_EQ(stack.depth(), 5u);
    EXPECT_EQ(stack.close().chars.halfPoints, 40);
    EXPECT_EQ(stack.close().chars.halfPoints, 40);
    EXPECT_EQ(stack.close().chars.halfPoints, 40);
    EXPECT_EQ(stack.depth(), 2u);
    EXPECT_EQ(stack.close().chars.halfPoints, 30);
    // A later pass keeps the state the kept level has then.
    stack.open(withSize(70));
    stack.open(withSize(80));
    EXPECT_EQ(stack.close().chars.halfPoints, 80);
    EXPECT_EQ(stack.close().chars.halfPoints, 70);
}

TEST(BadInputLimits, PastTheDepthBoundTextIsReadWithTheDeepestKeptFormat) {
    // Depth 1 is the document's group; a bound of 3 keeps {\b and {\i.
    const std::string input = R"({\rtf1{\b{\i{\ul u{\strike s}u2}i}b}plain{{{{{deep}}}}}})";
    const StyledDocument doc = RtfReader::read(input, ReadLimits{3, 1000});
    EXPECT_EQ(dumpText(doc), "usu2ibplaindeep\n");
    const auto formatOf = [&](std::string_view text) {
        const rtf::Run* run = test::runWith(doc, text);
        return run != nullptr ? run->format : CharFormat{};
    };
    EXPECT_TRUE(formatOf("u").underline);
    EXPECT_TRUE(formatOf("s").strike) << "formatting inside a deep group holds in it";
    EXPECT_FALSE(formatOf("u2").underline) << "and ends with it, back to the deepest kept";
    EXPECT_TRUE(formatOf("u2").italic);
    EXPECT_TRUE(formatOf("b").bold);
    EXPECT_FALSE(formatOf("b").italic);
    EXPECT_FALSE(formatOf("plain").bold);
    // With room for every level, formatting ends where each group does.
    const StyledDocument roomy = RtfReader::read(input, ReadLimits{8, 1000});
    const rtf::Run* u2 = test::runWith(roomy, "u2");
    ASSERT_NE(u2, nullptr);
    EXPECT_TRUE(u2->format.underline);
}

} // namespace
} // namespace tb::rtf
