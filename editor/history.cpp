// Undo and redo: each change of the maze kept as the cells it changed, four bytes a cell, or as
// the whole maze before and after, four cells a byte, whichever is less.
#include <algorithm>
#include <cstring>

#include "editor/editor.h"

namespace {

constexpr int KIND_BITS = 2;
constexpr uint32_t KIND_MASK = (1 << KIND_BITS) - 1;
static_assert(static_cast<int>(Cell::WALL) <= KIND_MASK, "a cell no longer fits its bits");
constexpr int CELLS_A_BYTE = 8 / KIND_BITS;
// Cells from this index on no longer fit beside their kinds in four bytes.
constexpr size_t PACKED_INDEX_LIMIT = size_t{1} << (32 - 2 * KIND_BITS);

uint32_t Pack(size_t index, Cell before, Cell after) {
    return static_cast<uint32_t>(index << 2 * KIND_BITS | static_cast<size_t>(before) << KIND_BITS |
                                 static_cast<size_t>(after));
}

PackedMaze PackMaze(const Maze& maze) {
    PackedMaze packed = {maze.columns, maze.rows, {}};
    packed.cells.assign((maze.cells.size() + CELLS_A_BYTE - 1) / CELLS_A_BYTE, 0);
    for (size_t index = 0; index < maze.cells.size(); index++) {
        packed.cells[index / CELLS_A_BYTE] |= static_cast<uint8_t>(
            static_cast<int>(maze.cells[index]) << (index % CELLS_A_BYTE * KIND_BITS));
    }
    return packed;
}

Maze UnpackMaze(const PackedMaze& packed) {
    Maze maze = MakeMaze(packed.columns, packed.rows, Cell::WALL);
    for (size_t index = 0; index < maze.cells.size(); index++) {
        maze.cells[index] = static_cast<Cell>(
            packed.cells[index / CELLS_A_BYTE] >> (index % CELLS_A_BYTE * KIND_BITS) & KIND_MASK);
    }
    FindMarkers(maze);
    return maze;
}

size_t BytesOf(const Step& step) {
    return sizeof step + step.cells.size() * sizeof step.cells[0] + step.before.cells.size() +
           step.after.cells.size();
}

// The step's cells, or the whole maze when that takes less, or when the size changed.
Step Difference(const Maze& before, const Maze& after) {
    Step step;
    if (before.columns != after.columns || before.rows != after.rows ||
        after.cells.size() > PACKED_INDEX_LIMIT) {
        step.before = PackMaze(before);
        step.after = PackMaze(after);
        return step;
    }
    size_t most = after.cells.size() / (2 * CELLS_A_BYTE * sizeof(uint32_t));
    // A change is a few cells of a large maze: the stretches that stayed the same are passed over
    // a block at a time.
    constexpr size_t BLOCK = 4096;
    for (size_t begin = 0; begin < after.cells.size(); begin += BLOCK) {
        size_t end = std::min(begin + BLOCK, after.cells.size());
        if (memcmp(before.cells.data() + begin, after.cells.data() + begin, end - begin) == 0) {
            continue;
        }
        for (size_t index = begin; index < end; index++) {
            if (before.cells[index] != after.cells[index]) {
                step.cells.push_back(Pack(index, before.cells[index], after.cells[index]));
            }
        }
        if (step.cells.size() > most && step.cells.size() > 1) {
            step.cells.clear();
            step.before = PackMaze(before);
            step.after = PackMaze(after);
            return step;
        }
    }
    step.cells.shrink_to_fit();
    return step;
}

// The history away from its saved point means edits no file holds.
void NoteModified(Editor& editor) {
    editor.dirty = editor.history.done != editor.history.saved;
}

// Sets the maze to what it was before the step (undo) or after it (redo), then moves the cursor
// to where the step was made, inside the maze as it now is.
void Apply(Editor& editor, const Step& step, bool undo) {
    if (!step.before.cells.empty()) {
        editor.maze = UnpackMaze(undo ? step.before : step.after);
    } else {
        for (uint32_t cell : step.cells) {
            uint32_t held = undo ? cell >> KIND_BITS & KIND_MASK : cell & KIND_MASK;
            editor.maze.cells[cell >> 2 * KIND_BITS] = static_cast<Cell>(held);
        }
        FindMarkers(editor.maze);
    }
    editor.cursorColumn = std::min(step.column, editor.maze.columns - 1);
    editor.cursorRow = std::min(step.row, editor.maze.rows - 1);
}

void DropOldest(History& history) {
    history.bytes -= BytesOf(history.steps.front());
    history.steps.pop_front();
    history.done--;
    history.saved =
        history.saved == 0 || history.saved == NOT_SAVED ? NOT_SAVED : history.saved - 1;
}

}  // namespace

void BeginStep(Editor& editor) {
    History& history = editor.history;
    if (history.open) {
        return;  // already within a change, which this becomes part of
    }
    history.open = true;
    history.before = editor.maze;
    history.column = editor.cursorColumn;
    history.row = editor.cursorRow;
}

void EndStep(Editor& editor) {
    History& history = editor.history;
    if (!history.open) {
        return;
    }
    history.open = false;
    FindMarkers(editor.maze);
    bool same = history.before.columns == editor.maze.columns &&
                history.before.rows == editor.maze.rows &&
                history.before.cells == editor.maze.cells;
    if (same) {
        history.before = Maze();
        return;
    }
    Step step = Difference(history.before, editor.maze);
    history.before = Maze();
    step.column = history.column;
    step.row = history.row;
    // The steps undone are gone once another change is made, and the saved point with them if
    // it was among them.
    while (history.steps.size() > history.done) {
        history.bytes -= BytesOf(history.steps.back());
        history.steps.pop_back();
    }
    if (history.saved != NOT_SAVED && history.saved > history.done) {
        history.saved = NOT_SAVED;
    }
    history.bytes += BytesOf(step);
    history.steps.push_back(std::move(step));
    history.done++;
    while (history.steps.size() > 1 &&
           (history.steps.size() > UNDO_STEPS || history.bytes > UNDO_BYTES)) {
        DropOldest(history);
    }
    NoteModified(editor);
}

void Undo(Editor& editor) {
    History& history = editor.history;
    if (history.done == 0) {
        editor.message = "nothing to undo";
        return;
    }
    history.done--;
    Apply(editor, history.steps[history.done], true);
    NoteModified(editor);
}

void Redo(Editor& editor) {
    History& history = editor.history;
    if (history.done == history.steps.size()) {
        editor.message = "nothing to redo";
        return;
    }
    Apply(editor, history.steps[history.done], false);
    history.done++;
    NoteModified(editor);
}

void StartHistory(Editor& editor) {
    editor.history.steps.clear();
    editor.history.bytes = 0;
    editor.history.done = 0;
    NoteSaved(editor);
}

void NoteSaved(Editor& editor) {
    editor.history.saved = editor.history.done;
    NoteModified(editor);
}

void NoteUnsaved(Editor& editor) {
    editor.history.saved = NOT_SAVED;
    NoteModified(editor);
}
