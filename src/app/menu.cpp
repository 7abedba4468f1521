// The menu bar: two drop-downs and a command on the bar, enabled by screen.
#include <app/menu.h>
#include <state/state.h>

const MenuEntry menuTable[] = {
    {MenuDropDown, "ゲーム(&G)", 0},
    {MenuItem, "ゲームスタート(&S)", IDM_START},
    {MenuSeparator, "", 0},
    {MenuItem, "タイトルに戻る(&T)", IDM_TITLE},
    {MenuSeparator, "", 0},
    {MenuItem, "ローマ字の打ち方を選ばない(&R)", IDM_SPELLING},
    {MenuDropDown, "ハイスコア(&H)", 0},
    {MenuItem, "ハイスコアを見る(&L)", IDM_RECORDS},
    {MenuItem, "初期化(&I)", IDM_RESET},
    {MenuBarCommand, "終了(&Z)", IDM_EXIT},
};
const int menuTableCount = int(sizeof menuTable / sizeof menuTable[0]);

// The rules look at the screen alone: during a wipe the items show the target's state.
void applyMenuRules(Window window) {
    enableMenuItem(game.menu, IDM_TITLE, game.screen != ScreenTitle);
    enableMenuItem(game.menu, IDM_RECORDS,
                   game.screen == ScreenTitle || game.screen == ScreenTimeOver);
    enableMenuItem(game.menu, IDM_RESET, game.screen == ScreenRecords);
    enableMenuItem(game.menu, IDM_SPELLING, spellingChangeable());
    checkMenuItem(game.menu, IDM_SPELLING, game.anySpelling != 0);
    drawMenuBar(window);
}

bool spellingChangeable() {
    return game.screen == ScreenTitle || game.screen == ScreenRecords ||
           game.screen == ScreenTimeOver;
}
