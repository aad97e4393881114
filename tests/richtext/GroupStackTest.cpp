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
    EXPECT_FALSE(stack.overflowed());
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
    EXPECT_TRUE(stack.overflowed());
    EXPECT_EQ(stack.depth(), 5u);
    EXPECT_EQ(stack.close().chars.halfPoints, 40);
    EXPECT_EQ(stack.close().chars.halfPoints, 40);
    EXPECT_EQ(stack.close().chars.halfPoints, 40);
    EXPECT_FALSE(stack.overflowed());
    EXPECT_EQ(stack.close().chars.halfPoints, 30);
    // A later pass keeps the state the kept level has then.
    stack.open(withSize(70));
    stack.open(withSize(80));
    EXPECT_EQ(stack.close().chars.halfPoints, 80);
    EXPECT_EQ(stack.close().chars.halfPoints, 70);
}

TEST(BadInputLimits, DepthIsBoundedByTheLimit) {
    const std::string input = R"({\rtf1{{{{a}}}}{{{{{b}}}}}c})";
    EXPECT_EQ(dumpText(RtfReader::read(input, ReadLimits{6, 1000})), "abc\n");
    EXPECT_EQ(dumpText(RtfReader::read(input, ReadLimits{5, 1000})), "ac\n");
}

} // namespace
} // namespace tb::rtf
