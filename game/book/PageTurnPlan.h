#pragma once
// How the book turns from one card to another: a few turns in a row, each
// turning the rest of an element's cards or a whole element at once, the
// fourth and later going straight to the target. Card 16 (the finish page)
// counts as the last card of element 3.

#include <vector>

struct PageTurn {
    int from = 0;
    int to = 0;
    bool forward = true;
    // The element whose bookmark rides on the turning page, -1 for none.
    int bookmark = -1;
    // Its place in the row: it starts this many paging intervals late.
    int order = 0;
};

// The turns from card `from` to card `to`; none when they are equal.
std::vector<PageTurn> PlanPageTurns(int from, int to);
