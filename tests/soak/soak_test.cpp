// Fifty games in one life of the program leave nothing behind: with every operator new
// counted, the heap blocks live after the 50th game are those live after the 2nd, to
// the byte. (The first game may still grow a container to its working size.) Games
// on the virtual clock, so the counts are the same on every run.
#include <support/fixture.h>

#include <counting_alloc.h>
#include <soak_game.h>

namespace {

using SoakTest = SimTest;

TEST_F(SoakTest, FiftyGamesLeaveNothingBehind) {
    bootToTitle();
    simForgetLogs();
    long blocks = 0, bytes = 0;
    for (int played = 1; played <= 50; ++played) {
        int phraseBefore = game.phraseIndex;
        soakGame(played);
        // Every game is played to its end and back to the title, phrases and all, and
        // beats the record, so the records file is written each time.
        ASSERT_EQ(game.screen, ScreenTitle) << "game " << played;
        ASSERT_NE(game.phraseIndex, phraseBefore) << "game " << played;
        ASSERT_EQ(game.hiScore, game.score) << "game " << played;
        ASSERT_EQ(game.storedHiScore, game.score) << "game " << played;
        if (played == 2) {
            blocks = liveBlocks();
            bytes = liveBytes();
        }
    }
    EXPECT_GT(blocks, 0); // the counting allocator is in
    EXPECT_EQ(liveBlocks(), blocks) << "blocks live after game 2: " << blocks;
    EXPECT_EQ(liveBytes(), bytes) << "bytes live after game 2: " << bytes;
}

} // namespace
