// A record beaten in a game reaches the file at time over, before any close.
#include <support/file_bytes.h>
#include <support/fixture.h>

#include <records/records.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

namespace {

TEST(RecordsGame, BeatenRecordIsInTheFileBeforeAnyClose) {
    resetWorld();
    { std::ofstream(simRecordsPath(), std::ios::binary) << "[myHiscore]\n0=1\n1=1\n"; }
    bootToTitle();
    simChar(13);
    finishWipe();
    simAdvance(4000); // 3, 2, 1, "Start!!" and into play
    ASSERT_EQ(game.screen, ScreenPlaying);
    for (int i = 0; i < 5; ++i) { // keys as typed: letters in lower case
        char next = game.romajiText[game.cursor];
        simChar(uint8_t(next >= 'A' && next <= 'Z' ? next + 32 : next));
    }
    ASSERT_EQ(game.combo, 5);
    simAdvance(121000);
    ASSERT_EQ(game.screen, ScreenTimeOver);

    ASSERT_GT(game.hiScore, 1);
    EXPECT_EQ(game.bestCombo, 5);
    EXPECT_EQ(readBytes(simRecordsPath()),
              "[myHiscore]\n0=" + std::to_string(game.hiScore) + "\n1=5\n");
    const std::vector<std::string>& calls = simCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "destroyWindow"), 0);
    EXPECT_TRUE(simBoxes().empty()); // no close was even asked
}

} // namespace
