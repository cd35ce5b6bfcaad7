// The editor's state with the console open and writing nowhere: the console's own copy of the
// screen shows what the editor drew.
#pragma once

#include "console_to_null.h"
#include "grid_fixture.h"

class EditorTest : public WithEditor<ConsoleToNull> {
protected:
    // A key or a mouse report as the key loop hands it over, and the screen the loop then draws.
    bool Give(const InputEvent& event) {
        bool goesOn = HandleEvent(editor, event);
        DrawEditor(editor);
        return goesOn;
    }
    bool Press(int code, int scan = 0) { return Give({InputKind::KEY, code, scan}); }
    bool Press(editormodel::KeyCodes key) { return Press(key.code, key.scan); }

    // The back buffer's grid rows show the maze and its marker.
    static testing::AssertionResult ShowsMaze(const editormodel::SeenMaze& want) {
        for (int y = 0; y < MAP_ROWS; y++) {
            if (RowText(ScreenRow(y)) != editormodel::RowLook(want, y)) {
                return testing::AssertionFailure()
                       << "screen row " << ScreenRow(y) << "\n  is: " << RowText(ScreenRow(y))
                       << "\nwant: " << editormodel::RowLook(want, y);
            }
        }
        return testing::AssertionSuccess();
    }
};
