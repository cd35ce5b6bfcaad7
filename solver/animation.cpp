// The search shown as it spreads: each cell's number written at it the moment the cell is
// reached, then the delay. While the delay is waited, keys steer the flood: Space pauses and
// resumes it; while it is paused, Right or "." draws the next cell and Left takes the last one
// back; "+" halves the delay and "-" doubles it; Esc or Enter finish it at once. Any other key
// would end the program at the key wait after the flood, so it finishes the flood at once too
// and waits, with everything typed after it, for that key wait.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "console/console.h"
#include "console/keys.h"
#include "solver/solver.h"

namespace {

// A maze larger than the window shows ten seconds of search by default, whatever its size, and
// at most a frame a sixtieth of a second: as many cells a frame as that takes.
constexpr std::chrono::nanoseconds VIEWED_RUN = std::chrono::seconds(10);
constexpr std::chrono::nanoseconds FRAME = std::chrono::nanoseconds(1'000'000'000 / 60);
constexpr std::chrono::nanoseconds LEAST_CELL_TIME = std::chrono::microseconds(1);

struct Animation {
    Solver& solver;
    const std::vector<Reached>& cells;  // every cell the search reaches, in its order
    size_t shown = 0;                   // how many of them are on the screen
    bool viewed = false;                // the maze is seen through the view, drawn whole each frame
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
    if (animation.viewed) {
        animation.solver.shown = ++animation.shown;
    } else {
        DrawNumber(animation.solver.maze, animation.cells[animation.shown++]);
    }
    animation.pace.paced++;
}

// The view brought to the newest cell drawn, and drawn.
void DrawFrame(Animation& animation) {
    Solver& solver = animation.solver;
    if (animation.shown > 0) {
        ShowPlace(solver, PlaceAt(solver.maze, animation.cells[animation.shown - 1].cell));
    }
    DrawView(solver);
}

std::chrono::nanoseconds CellTime(const Animation& animation) {
    return animation.viewed ? animation.solver.cellTime
                            : std::chrono::milliseconds(animation.solver.delay);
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

void SetCellTime(Animation& animation, std::chrono::nanoseconds time) {
    animation.solver.cellTime = time;
    DrawTitle(animation.solver);
    RestartPace(animation);
}

void TogglePause(Animation& animation) {
    SetPaused(animation, !animation.solver.paused);
}

void StepForward(Animation& animation) {
    if (animation.solver.paused && animation.shown < animation.cells.size()) {
        DrawNext(animation);
        if (animation.viewed) {
            DrawFrame(animation);
        }
        RestartPace(animation);
    }
}

// The start stays: a flood always has it.
void StepBack(Animation& animation) {
    if (animation.solver.paused && animation.shown > 1) {
        const Reached& cell = animation.cells[--animation.shown];
        if (animation.viewed) {
            animation.solver.shown = animation.shown;
            DrawFrame(animation);
        } else {
            DrawMazeCell(animation.solver, PlaceAt(animation.solver.maze, cell.cell));
        }
        RestartPace(animation);
    }
}

// A maze seen through the view may go faster than a cell a millisecond.
void Faster(Animation& animation) {
    if (animation.viewed) {
        SetCellTime(animation, std::max(animation.solver.cellTime / 2, LEAST_CELL_TIME));
        return;
    }
    int delay = animation.solver.delay / 2;
    SetDelay(animation, delay < MIN_DELAY_MS ? MIN_DELAY_MS : delay);
}

// A delay given above the longest is left as it is rather than shortened.
void Slower(Animation& animation) {
    constexpr std::chrono::nanoseconds LONGEST = std::chrono::milliseconds(MAX_DELAY_MS);
    if (animation.viewed) {
        if (animation.solver.cellTime < LONGEST) {
            SetCellTime(animation, std::min(2 * animation.solver.cellTime, LONGEST));
        }
        return;
    }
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
    if (animation.viewed && MoveView(animation.solver, event)) {
        DrawView(animation.solver);
        return;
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

// Shows what has been drawn, then waits to the next cell's deadline, but not before notBefore,
// acting on the keys that come meanwhile; a pause lasts until a key ends it.
void SteerUntilNextCell(Animation& animation, ConsoleClock::time_point notBefore = {}) {
    while (!animation.finishing) {
        ConsoleClock::time_point deadline =
            std::max(PaceDeadline(animation.pace, CellTime(animation)), notBefore);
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

ConsoleClock::time_point PaceDeadline(const Pace& pace, std::chrono::nanoseconds cellTime) {
    return pace.start + pace.paced * cellTime;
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

namespace {

// Every cell due by now drawn, then the frame, and the wait to the next cell but for a frame's
// time at least. -d 0 draws the end only.
void AnimateThroughView(Solver& solver) {
    PrepareView(solver);
    size_t cells = solver.result.reached.size();
    std::chrono::nanoseconds share = VIEWED_RUN / static_cast<int64_t>(std::max<size_t>(cells, 1));
    solver.cellTime = solver.delayGiven ? std::chrono::milliseconds(solver.delay)
                                        : std::clamp<std::chrono::nanoseconds>(
                                              share, LEAST_CELL_TIME,
                                              std::chrono::milliseconds(DEFAULT_DELAY_MS));
    if (solver.cellTime.count() <= 0) {
        solver.shown = cells;
        return;
    }
    Animation animation = {.solver = solver, .cells = solver.result.reached, .viewed = true};
    DrawTitle(solver);
    animation.pace = {ConsoleClock::now(), 0, TimesContinued()};
    while (animation.shown < cells) {
        ConsoleClock::time_point now = ConsoleClock::now();
        do {
            DrawNext(animation);
        } while (animation.shown < cells &&
                 (animation.finishing || PaceDeadline(animation.pace, solver.cellTime) <= now));
        DrawFrame(animation);
        SteerUntilNextCell(animation, now + FRAME);
    }
}

}  // namespace

// The search is run whole first, so that a step back and forward again shows the same cells.
void AnimateSearch(Solver& solver) {
    solver.result = RunSearch(solver.maze, solver.search);
    if (SeenThroughView(solver.maze)) {
        AnimateThroughView(solver);
        return;
    }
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
