#pragma once
// A layout of the Rush hour scene read as a puzzle on its 6 x 6 grid, and a breadth-first search
// for its shortest solution: each piece keeps to its lane, and a slide runs until the piece meets
// another or the edge. The big present (piece 0) is out once nothing stands between it and the
// gap on the right of row 3. The tests check the scene's layouts with it; the round benchmark's
// player solves with it.
#include "engine/physics.h"
#include "minigames/rushhour/rushhour.h"

#include <cmath>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace yb::rushhour {

struct Piece {
    MoveableBlock* block = nullptr;
    bool horizontal = true;
    int length = 2;
    int lane = 0; // the row of a horizontal piece, the column of an upright one
    std::string problem; // why the piece does not fit the grid; empty when it does

    // Its first cell along its lane, where it stands now.
    int place() const {
        const glm::vec3 c = block->transform().position();
        return static_cast<int>(std::lround((horizontal ? c.x : c.z) - 0.5f * static_cast<float>(length) + 3.0f));
    }
};

using Places = std::vector<int>; // the first cell of each piece along its lane
using Slide = std::pair<int, int>; // a piece and its place after the slide

class Puzzle {
public:
    static constexpr int kSize = 6, kExitRow = 3;

    // The blocks of _layout (its direct children), the one named "Gift" first, where they stand.
    static Puzzle of(const SceneObject& _layout) {
        Puzzle puzzle;
        for (auto& child : _layout.children())
            if (auto* block = child->getComponent<MoveableBlock>()) {
                const bool gift = child->name() == "Gift";
                const auto at = gift ? puzzle.pieces.begin() : puzzle.pieces.end();
                puzzle.pieces.insert(at, pieceOf(*block));
            }
        for (auto& p : puzzle.pieces) puzzle.start.push_back(p.place());
        return puzzle;
    }

    // No two pieces share a cell and every piece lies on the board.
    bool fits(const Places& _at) const { return static_cast<int>(cells(_at).size()) == cellCount(); }

    // The slides of a shortest solution, the present's way out not counted; nothing for a
    // layout that cannot be solved.
    std::optional<std::vector<Slide>> solve() const {
        std::map<Places, std::pair<Places, Slide>> from{{start, {}}};
        std::deque<Places> open{start};
        while (!open.empty()) {
            const Places at = open.front();
            open.pop_front();
            if (isOut(at)) return path(from, at);
            for (int i = 0; i < static_cast<int>(pieces.size()); ++i)
                for (const int step : {-1, 1}) {
                    const Places next = slide(at, i, step);
                    if (next != at && from.emplace(next, std::pair{at, Slide{i, next[i]}}).second) open.push_back(next);
                }
        }
        return std::nullopt;
    }

    std::vector<Piece> pieces;
    Places start;

private:
    static Piece pieceOf(MoveableBlock& _block) {
        Piece p;
        p.block = &_block;
        const Bounds box = _block.object().getComponent<BoxCollider>()->bounds();
        p.horizontal = box.size.x > box.size.z;
        p.length = static_cast<int>(std::lround(p.horizontal ? box.size.x : box.size.z));
        p.lane = static_cast<int>(std::lround((p.horizontal ? box.center.z : box.center.x) + 2.5f));
        if (_block.m_rigidThis && p.horizontal != _block.m_rigidThis->constraints().freezePositionZ)
            p.problem = "free across its length";
        return p;
    }
    int cellCount() const {
        int n = 0;
        for (auto& p : pieces) n += p.length;
        return n;
    }
    std::set<std::pair<int, int>> cells(const Places& _at) const {
        std::set<std::pair<int, int>> out;
        for (std::size_t i = 0; i < pieces.size(); ++i)
            for (int k = 0; k < pieces[i].length; ++k) {
                const int along = _at[i] + k;
                if (along < 0 || along >= kSize) continue;
                out.insert(pieces[i].horizontal ? std::pair{along, pieces[i].lane} : std::pair{pieces[i].lane, along});
            }
        return out;
    }
    Places slide(const Places& _at, int _i, int _step) const {
        Places next = _at;
        for (;;) {
            Places tried = next;
            tried[_i] += _step;
            if (!fits(tried)) return next;
            next = tried;
        }
    }
    bool isOut(const Places& _at) const {
        const auto taken = cells(_at);
        for (int col = _at[0] + pieces[0].length; col < kSize; ++col)
            if (taken.count({col, kExitRow})) return false;
        return true;
    }
    static std::vector<Slide> path(const std::map<Places, std::pair<Places, Slide>>& _from, Places _at) {
        std::vector<Slide> out;
        while (!_from.at(_at).first.empty()) {
            out.insert(out.begin(), _from.at(_at).second);
            _at = _from.at(_at).first;
        }
        return out;
    }
};

} // namespace yb::rushhour
