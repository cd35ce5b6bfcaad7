// Undo and redo: each change of the grid kept as the cells it changed, two bytes a cell.
#include <cstring>

#include "editor/editor.h"

namespace {

constexpr int KIND_BITS = 2;
constexpr uint16_t KIND_MASK = (1 << KIND_BITS) - 1;
static_assert(static_cast<int>(CellKind::WALL) <= KIND_MASK, "a kind no longer fits its bits");
static_assert((COLUMNS * ROWS << 2 * KIND_BITS) <= 1 << 16, "a cell no longer fits two bytes");

uint16_t Pack(int column, int row, CellKind before, CellKind after) {
    int index = column * ROWS + row;
    return static_cast<uint16_t>(index << 2 * KIND_BITS | static_cast<int>(before) << KIND_BITS |
                                 static_cast<int>(after));
}

// The history away from its saved point means edits no file holds.
void NoteModified(Editor& editor) {
    editor.dirty = editor.history.done != editor.history.saved;
}

// Sets each cell of the step to its kind before (undo) or after (redo), then moves the cursor to
// where the step was made.
void Apply(Editor& editor, const Step& step, bool undo) {
    for (uint16_t cell : step.cells) {
        int index = cell >> 2 * KIND_BITS;
        int kind = undo ? cell >> KIND_BITS & KIND_MASK : cell & KIND_MASK;
        editor.grid[index / ROWS][index % ROWS] = static_cast<CellKind>(kind);
    }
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
    memcpy(history.before, editor.grid, sizeof history.before);
    history.column = editor.cursorColumn;
    history.row = editor.cursorRow;
}

void EndStep(Editor& editor) {
    History& history = editor.history;
    if (!history.open) {
        return;
    }
    history.open = false;
    Step step = {{}, static_cast<uint8_t>(history.column), static_cast<uint8_t>(history.row)};
    for (int column = 0; column < COLUMNS; column++) {
        for (int row = 0; row < ROWS; row++) {
            CellKind before = history.before[column][row];
            CellKind after = editor.grid[column][row];
            if (before != after) {
                step.cells.push_back(Pack(column, row, before, after));
            }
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
