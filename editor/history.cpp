// Undo and redo: each change of the maze kept as the cells it changed, two bytes a cell.
#include "editor/editor.h"

namespace {

constexpr int KIND_BITS = 2;
constexpr uint16_t KIND_MASK = (1 << KIND_BITS) - 1;
static_assert(static_cast<int>(Cell::WALL) <= KIND_MASK, "a cell no longer fits its bits");
static_assert((MAP_COLUMNS * MAP_ROWS << 2 * KIND_BITS) <= 1 << 16,
              "a changed cell no longer fits two bytes");

uint16_t Pack(size_t index, Cell before, Cell after) {
    return static_cast<uint16_t>(index << 2 * KIND_BITS | static_cast<size_t>(before) << KIND_BITS |
                                 static_cast<size_t>(after));
}

// The history away from its saved point means edits no file holds.
void NoteModified(Editor& editor) {
    editor.dirty = editor.history.done != editor.history.saved;
}

// Sets each cell of the step to what it held before (undo) or after (redo), then moves the cursor
// to where the step was made.
void Apply(Editor& editor, const Step& step, bool undo) {
    for (uint16_t cell : step.cells) {
        int held = undo ? cell >> KIND_BITS & KIND_MASK : cell & KIND_MASK;
        editor.maze.cells[cell >> 2 * KIND_BITS] = static_cast<Cell>(held);
    }
    FindMarkers(editor.maze);
    editor.cursorColumn = step.column;
    editor.cursorRow = step.row;
}

}  // namespace

void BeginStep(Editor& editor) {
    History& history = editor.history;
    if (history.open) {
        return;  // already within a change, which this becomes part of
    }
    history.open = true;
    history.before = editor.maze.cells;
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
    Step step = {{}, static_cast<uint8_t>(history.column), static_cast<uint8_t>(history.row)};
    for (size_t index = 0; index < editor.maze.cells.size(); index++) {
        Cell before = history.before[index];
        Cell after = editor.maze.cells[index];
        if (before != after) {
            step.cells.push_back(Pack(index, before, after));
        }
    }
    if (step.cells.empty()) {
        return;
    }
    // The steps undone are gone once another change is made, and the saved point with them if
    // it was among them.
    history.steps.resize(history.done);
    if (history.saved != NOT_SAVED && history.saved > history.done) {
        history.saved = NOT_SAVED;
    }
    step.cells.shrink_to_fit();
    history.steps.push_back(std::move(step));
    history.done++;
    if (history.steps.size() > UNDO_STEPS) {
        history.steps.pop_front();
        history.done--;
        history.saved =
            history.saved == 0 || history.saved == NOT_SAVED ? NOT_SAVED : history.saved - 1;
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
