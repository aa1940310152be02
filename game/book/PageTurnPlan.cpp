/*
 * Builds the row by working out from the current card how far the next turn may go, then repeating
 * from where it lands; a turn that crosses into another group of four takes a bookmark along.
 */
#include "game/book/PageTurnPlan.h"

#include <algorithm>
#include <cstdlib>

std::vector<PageTurn> PlanPageTurns(int from, int to)
{
    std::vector<PageTurn> turns;
    const bool forward = from < to;
    int c = from;
    // Each turn moves at least one card towards the target, so the row ends.
    while (c != to) {
        int p = c % 4;
        int first = c - p;
        if (c >= 16) {
            first = 12;
            p = 3;
        }
        const int element = std::min(first / 4, 3);
        PageTurn turn;
        turn.from = c;
        turn.forward = forward;
        turn.order = static_cast<int>(turns.size());
        bool carries = false;
        if (turn.order >= 3) {
            turn.to = to;
            carries = (forward ? p == 3 : p == 0) || std::abs(to - c) >= 4;
        } else if (forward) {
            // From 0 to 15 the row is 0-3, 3-7, 7-11, 11-15. A whole group is turned only when the
            // target lies beyond its last card, so 3 to 7 goes 3-4, 4-7.
            if (p == 3) {
                carries = true;
                turn.to = first + 7 < to ? c + 4 : c + 1;
            } else {
                turn.to = std::min(first + 3, to);
            }
        } else if (p > 0) {
            turn.to = std::max(first, to);
        } else {
            carries = true;
            turn.to = first - 5 < to ? c - 1 : first - 4;
        }
        turn.to = forward ? std::min(turn.to, to) : std::max(turn.to, to);
        if (carries) {
            // Past Water there is no bookmark to carry.
            const int mark = forward ? element + 1 : element;
            turn.bookmark = mark <= 3 ? mark : -1;
        }
        turns.push_back(turn);
        c = turn.to;
    }
    return turns;
}
