/*
 * Keeps the best score of each game in two steps: bRegisterScore holds a new best in a one-slot
 * cache, and bApplyCachedScore later moves it into s_arIScores and the store. A cached value of 0
 * means the slot is empty. s_arIScores is filled from the store on first use.
 */
#include "gamemode/game_score_manager.h"

#include "engine/core.h"
#include "engine/store/store.h"
#include "calendar/level_order.h"

#include <cctype>

namespace yb {

std::vector<int> GameScoreManager::s_arIScores;
int GameScoreManager::s_iScoreCache = 0;
GameKey GameScoreManager::s_eKeyCache = GameKey::Drop;

std::string GameScoreManager::strKeyFromEKey(GameKey _eKey) {
    std::string key = "GAME_";
    // The name becomes part of the stored key, so renaming a game cuts it off from its saved
    // score. The cast is needed because toupper is undefined for a negative char.
    for (char c : gameKeyName(_eKey))
        key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

int GameScoreManager::iGetScore(GameKey _eKey) {
    Store* store = Store::current();
    const std::string key = strKeyFromEKey(_eKey);
    return store && store->hasKey(key) ? store->getInt(key) : 0;
}

void GameScoreManager::saveScore(GameKey _eKey, int _iScore) {
    if (s_arIScores.empty()) loadScores();
    s_arIScores[static_cast<std::size_t>(_eKey)] = _iScore;
    if (Store* store = Store::current()) store->setInt(strKeyFromEKey(_eKey), _iScore);
}

void GameScoreManager::loadScores() {
    s_arIScores.assign(kGameCount, 0);
    for (int k = 0; k < kGameCount; ++k)
        s_arIScores[static_cast<std::size_t>(k)] = iGetScore(static_cast<GameKey>(k));
}

bool GameScoreManager::bRegisterScore(GameKey _eKey, int _iScore) {
    // A weaker round must not replace a better one still waiting to be stored.
    if (s_iScoreCache != 0 && s_eKeyCache == _eKey && s_iScoreCache >= _iScore) return false;
    if (iGetScore(_eKey) >= _iScore) return false;
    // The slot holds one score, so another game's pending best is stored before it is overwritten.
    if (s_eKeyCache != _eKey) bApplyCachedScore();
    s_iScoreCache = _iScore;
    s_eKeyCache = _eKey;
    return true;
}

bool GameScoreManager::bApplyCachedScore() {
    if (s_iScoreCache == 0) return false;
    saveScore(s_eKeyCache, s_iScoreCache);
    s_iScoreCache = 0;
    return true;
}

// Counts just the games the player can access, so without a LevelOrder the sum is 0; a best still
// in the cache is not included.
int GameScoreManager::iCompleteScore() {
    if (s_arIScores.empty()) loadScores();
    LevelOrder* order = LevelOrder::instance();
    int sum = 0;
    for (int k = 0; k < kGameCount; ++k)
        if (order && order->bCanAccessLevel(static_cast<GameKey>(k)))
            sum += s_arIScores[static_cast<std::size_t>(k)];
    return sum;
}

} // namespace yb
