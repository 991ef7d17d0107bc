#pragma once
// Best scores of the 24 games in the save store, and their sum over the days already open. A
// finished game only offers a candidate; the better score waits in memory while the result panel
// shows, and is stored when the leaderboard opens or the game scene is left in any other way
// (the game mode stores it when it goes, also when the program ends).
#include "calendar/game_key.h"

#include <string>
#include <vector>

namespace yb {

class GameScoreManager {
public:
    // The in-memory copy of the stored bests, by key; empty until first needed.
    static std::vector<int> s_arIScores;
    // The pending best not stored yet; 0 means none.
    static int s_iScoreCache;
    static GameKey s_eKeyCache;

    // "GAME_" + the key's name in upper case.
    static std::string strKeyFromEKey(GameKey _eKey);
    // Read from the store on every call; 0 without a stored value.
    static int iGetScore(GameKey _eKey);
    // Writes the score as it is; no comparison with the old best.
    static void saveScore(GameKey _eKey, int _iScore);
    static void loadScores();
    // True (and the score pending) when it beats the stored best and the one pending for the same
    // game; an equal score does not. A best pending for another game is stored first.
    static bool bRegisterScore(GameKey _eKey, int _iScore);
    // Stores the pending score, if any.
    static bool bApplyCachedScore();
    // The sum of the bests of the games whose day has come.
    static int iCompleteScore();
};

} // namespace yb
