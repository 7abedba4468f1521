// The guarded reset of the records: four questions in a row, each No answered with
// a reply of its own; four Yes answers zero the records and store them at once.
#include <records/records.h>

#include <state/state.h>

namespace {

struct ResetStage {
    const char* question;
    const char* questionCaption;
    const char* reply; // to a No (or a box that could not be shown)
    const char* replyCaption;
};

// The replies of stages 2 to 4 end in ideographic spaces, part of the texts.
constexpr ResetStage resetStages[] = {
    {"ハイスコアを初期化するよ？", "初期化もーど", "そうこなくっちゃね、お兄ちゃん", "うん♪"},
    {"本当にいいの？", "消えちゃうよ？",
     "やっぱりそうですよね、先パイ\u3000\u3000\u3000\u3000\u3000\u3000", "よかったぁ☆"},
    {"後悔しない？", "えぇっ！！？", "ビックリしましたよ、ご主人さまぁ～…\u3000\u3000\u3000\u3000",
     "ふぇ～…"},
    {"……もう止めないよ", "どうなってもいいって言うんだね",
     "おどかさないでよね、パパ！\u3000\u3000\u3000\u3000\u3000\u3000", "まったくもう…"},
};

} // namespace

void resetRecords(Window window) {
    for (const ResetStage& stage : resetStages) {
        if (messageBox(window, stage.question, stage.questionCaption, BoxYesNo | BoxIconQuestion) !=
            AnswerYes) {
            messageBox(window, stage.reply, stage.replyCaption, BoxOk | BoxIconInformation);
            return;
        }
    }
    game.gameMaxCombo = 0;
    game.bestCombo = 0;
    game.score = 0;
    game.hiScore = 0;
    saveRecords(recordsSection);
    // Before the final box, so the records screen shows the zeros behind it.
    invalidate(window, nullptr, true);
    messageBox(window, "キミってそういう人だったんだね", "ホントにやっちゃった…",
               BoxOk | BoxIconInformation);
}
