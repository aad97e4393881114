// A catalogue made again keeps what its author changed since the last run.
#include "make/CatalogueMerge.h"

#include "support/RowName.h"

#include <gtest/gtest.h>

namespace tb::make {
namespace {

using testing::PrintTo;
using Lines = std::vector<std::string>;

// Fixed dates keep the rows independent of the day they run on. As the two comments differ, a
// result shows which run's comment it took.
const std::string LastComment = madeComment("2025-01-01");
const std::string NewComment = madeComment("2025-02-02");

// A full catalogue starts with three lines: the title, the columns (empty when none are given) and
// the comment of the run that made it. Album lines follow, each with its base name before the
// semicolon.
struct MergeCase {
    const char* name;
    Lines made;   // by the last run
    Lines onDisc; // now
    Lines fresh;  // by this run
    Lines expected;
};

class Merge : public ::testing::TestWithParam<MergeCase> {};

TEST_P(Merge, KeepsTheAuthorsChangesAndTakesTheRest) {
    const auto& c = GetParam();
    // A line is the author's if onDisc differs from made. "B;Beta" is the same in both and becomes
    // "B;Beta (new)", while "A;The Alpha;B" differs from "A;Alpha" and stays, whatever the fresh
    // line says.
    EXPECT_EQ(mergedCatalogue(c.made, c.onDisc, c.fresh), c.expected);
}

// Album lines are matched by base name and not by position. A name in made but no longer on the
// disc was taken out by the author and stays out; a name in fresh alone is a new album and goes to
// the end, even after a closing comment. Missing title lines do not count as taken out: they are
// filled in from fresh. The made comment is the new one in every row.
INSTANTIATE_TEST_SUITE_P(
    Catalogues, Merge,
    ::testing::Values(
        MergeCase{"UntouchedTakesTheNewLines",
                  {"Disc", "", LastComment, "A;Alpha", "B;Beta"},
                  {"Disc", "", LastComment, "A;Alpha", "B;Beta"},
                  {"Disc 2", "4", NewComment, "A;Alpha Remastered", "B;Beta"},
                  {"Disc 2", "4", NewComment, "A;Alpha Remastered", "B;Beta"}},
        MergeCase{"ChangedTitleAndColumnsStay",
                  {"Disc", "", LastComment, "A;Alpha"},
                  {"My Disc", "3", LastComment, "A;Alpha"},
                  {"Disc", "", NewComment, "A;Alpha"},
                  {"My Disc", "3", NewComment, "A;Alpha"}},
        MergeCase{"AChangedAlbumLineStaysAnUnchangedOneIsRenewed",
                  {"Disc", "", LastComment, "A;Alpha", "B;Beta"},
                  {"Disc", "", LastComment, "A;The Alpha;B", "B;Beta"},
                  {"Disc", "", NewComment, "A;Alpha (new)", "B;Beta (new)"},
                  {"Disc", "", NewComment, "A;The Alpha;B", "B;Beta (new)"}},
        MergeCase{"TheAuthorsOwnLinesStayInTheirPlaces",
                  {"Disc", "", LastComment, "A;Alpha", "B;Beta"},
                  {"Disc", "", LastComment, "; my albums", "B;Beta", "", "MINE;My Own", "A;Alpha"},
                  {"Disc", "", NewComment, "A;Alpha", "B;Beta"},
                  {"Disc", "", NewComment, "; my albums", "B;Beta", "", "MINE;My Own", "A;Alpha"}},
        MergeCase{"AGoneAlbumLosesItsLineUnlessChanged",
                  {"Disc", "", LastComment, "A;Alpha", "B;Beta"},
                  {"Disc", "", LastComment, "A;Alpha", "B;Beta!"},
                  {"Disc", "", NewComment},
                  {"Disc", "", NewComment, "B;Beta!"}},
        MergeCase{"ANewAlbumComesLast",
                  {"Disc", "", LastComment, "A;Alpha"},
                  {"My Disc", "", LastComment, "A;Alpha", "; end"},
                  {"Disc", "", NewComment, "C;Gamma", "A;Alpha"},
                  {"My Disc", "", NewComment, "A;Alpha", "; end", "C;Gamma"}},
        MergeCase{"ALineTheAuthorTookOutStaysOut",
                  {"Disc", "", LastComment, "A;Alpha", "B;Beta"},
                  {"Disc", "", LastComment, "B;Beta"},
                  {"Disc", "", NewComment, "A;Alpha", "B;Beta"},
                  {"Disc", "", NewComment, "B;Beta"}},
        MergeCase{"ACutShortCatalogueGetsTheNewTitleLines",
                  {"Disc", "", LastComment},
                  {"Disc"},
                  {"Disc 2", "3", NewComment, "A;Alpha"},
                  {"Disc 2", "3", NewComment, "A;Alpha"}}));

TEST(MadeComment, IsACatalogueCommentThatSaysWhen) {
    EXPECT_TRUE(LastComment.starts_with(";"));
    EXPECT_NE(LastComment.find("2025-01-01"), std::string::npos);
    EXPECT_TRUE(isMadeComment(NewComment));
    // The author's comments start with a semicolon too, so that alone must not mark a line as the
    // tool's: it would be replaced as one.
    EXPECT_FALSE(isMadeComment("; my own comment"));
}

} // namespace
} // namespace tb::make
