// The search shown as it spreads: each cell's number written at it the moment the cell is
// reached, then the delay. While the delay is waited, keys steer the flood: Space pauses and
// resumes it; while it is paused, Right or "." draws the next cell and Left takes the last one
// back; "+" halves the delay and "-" doubles it; Esc or Enter finish it at once. Any other key
// would end the program at the key wait after the flood, so it finishes the flood at once too
// and waits, with everything typed after it, for that key wait.
#include <chrono>
#include <cstdio>
#include <vector>

#include "console/console.h"
#include "console/keys.h"
#include "solver/solver.h"

namespace {

struct Animation {
    Solver& solver;
    const std::vector<Reached>& cells;  // every cell the search reaches, in its order
    size_t shown = 0;                   // how many of them are on the screen
    Pace pace = {};
    bool finishing = false;   // the rest goes without waits
    bool inputEnded = false;  // so no key is read any more, and the flood goes on at its pace
};

// Right-aligned in two columns; from 100 up the number also covers the cell's third column.
void DrawNumber(const Maze& maze, const Reached& reached) {
    char text[12];
    int length = snprintf(text, sizeof text, "%2d", static_cast<int>(reached.number));
    Place place = PlaceAt(maze, reached.cell);
    MoveCursor(ScreenColumn(place.column), ScreenRow(place.row));
    WritePlain(std::string_view(text, static_cast<size_t>(length)));
}

void DrawNext(Animation& animation) {
    DrawNumber(animation.solver.maze, animation.cells[animation.shown++]);
    animation.pace.paced++;
}

void RestartPace(Animation& animation) {
    RestartPace(animation.pace, ConsoleClock::now(), TimesContinued());
}

void SetPaused(Animation& animation, bool paused) {
    animation.solver.paused = paused;
    DrawTitle(animation.solver);
    RestartPace(animation);
}

void SetDelay(Animation& animation, int delay) {
    animation.solver.delay = delay;
    DrawTitle(animation.solver);
    RestartPace(animation);
}

void TogglePause(Animation& animation) {
    SetPaused(animation, !animation.solver.paused);
}

void StepForward(Animation& animation) {
    if (animation.solver.paused && animation.shown < animation.cells.size()) {
        DrawNext(animation);
        RestartPace(animation);
    }
}

// The start stays: a flood always has it.
void StepBack(Animation& animation) {
    if (animation.solver.paused && animation.shown > 1) {
        const Reached& cell = animation.cells[--animation.shown];
        DrawMazeCell(animation.solver, PlaceAt(animation.solver.maze, cell.cell));
        RestartPace(animation);
    }
}

void Faster(Animation& animation) {
    int delay = animation.solver.delay / 2;
    SetDelay(animation, delay < MIN_DELAY_MS ? MIN_DELAY_MS : delay);
}

// A delay given above the longest is left as it is rather than shortened.
void Slower(Animation& animation) {
    int delay = animation.solver.delay;
    if (delay < MAX_DELAY_MS) {
        SetDelay(animation, delay > MAX_DELAY_MS / 2 ? MAX_DELAY_MS : 2 * delay);
    }
}

void Finish(Animation& animation) {
    animation.finishing = true;
    animation.solver.paused = false;
}

struct FloodKey {
    int code;  // as a key event gives it; KEY_EXTENDED for a two-code key
    int scan;  // the second code of a two-code key, else 0
    void (*act)(Animation&);
};

// Enter comes as a carriage return from a terminal, as a line feed from a pipe.
constexpr FloodKey FLOOD_KEYS[] = {
    {' ', 0, TogglePause},      {KEY_EXTENDED, SCAN_RIGHT, StepForward},
    {'.', 0, StepForward},      {KEY_EXTENDED, SCAN_LEFT, StepBack},
    {'+', 0, Faster},           {'-', 0, Slower},
    {KEY_ESC, 0, Finish},       {KEY_ENTER, 0, Finish},
    {KEY_LINE_FEED, 0, Finish},
};

// A key of ours acts. Any other key is given back for the key wait after the flood, which it
// ends at once, as a key typed ahead does; so the flood finishes at once too. At the end of input
// the flood goes on at its pace to the key wait, which then ends; a pause ends with it, or the
// flood would never get there.
void Steer(Animation& animation, const InputEvent& event) {
    if (event.kind == InputKind::KEY) {
        int scan = event.code == KEY_EXTENDED ? event.scan : 0;
        for (const FloodKey& key : FLOOD_KEYS) {
            if (key.code == event.code && key.scan == scan) {
                key.act(animation);
                return;
            }
        }
    }
    UnreadEvent(event);
    if (event.kind == InputKind::KEY) {
        Finish(animation);
        return;
    }
    animation.inputEnded = true;
    if (animation.solver.paused) {
        SetPaused(animation, false);
    }
}

// Shows what has been drawn, then waits to the next cell's deadline, acting on the keys that come
// meanwhile; a pause lasts until a key ends it.
void SteerUntilNextCell(Animation& animation) {
    while (!animation.finishing) {
        ConsoleClock::time_point deadline = PaceDeadline(animation.pace, animation.solver.delay);
        InputEvent event = {InputKind::TIMEOUT};
        if (animation.inputEnded) {
            WaitUntil(deadline);
        } else {
            event = ReadEventUntil(animation.solver.paused ? NO_DEADLINE : deadline);
        }
        if (event.kind != InputKind::TIMEOUT) {
            Steer(animation, event);
        } else if (NextCellDue(animation.pace, ConsoleClock::now(), TimesContinued())) {
            return;
        }
    }
}

}  // namespace

ConsoleClock::time_point PaceDeadline(const Pace& pace, int delay) {
    return pace.start + pace.paced * std::chrono::milliseconds(delay);
}

void RestartPace(Pace& pace, ConsoleClock::time_point now, int continues) {
    pace.start = now;
    pace.paced = 1;
    pace.continues = continues;
}

// However late the wake-up, the deadlines stay where they were: the waits after it are shorter,
// or none, until the flood is back on its pace. The time the program was stopped is not the
// flood's, so after a stop the cell under way comes one delay after the return.
bool NextCellDue(Pace& pace, ConsoleClock::time_point now, int continues) {
    if (continues != pace.continues) {
        RestartPace(pace, now, continues);
        return false;
    }
    return true;
}

// The search is run whole first, so that a step back and forward again shows the same cells.
void AnimateSearch(Solver& solver) {
    solver.result = RunSearch(solver.maze, solver.search);
    Animation animation = {.solver = solver, .cells = solver.result.reached};
    // Nothing drawn yet: the first cell's wait ends one delay after it.
    animation.pace = {ConsoleClock::now(), 0, TimesContinued()};
    while (animation.shown < animation.cells.size()) {
        DrawNext(animation);
        if (solver.delay > 0) {
            SteerUntilNextCell(animation);
        }
    }
}
