// The real mazepad's file keys where the files do not behave: a name that cannot be loaded, a
// file changed on disk by someone else, a save that fails before F5, the editor ended while F5's
// solver runs, a recovery file to take back. Nothing may be lost or replaced that the user did
// not ask for, nothing left running, and row 25 says why.
#include <gtest/gtest.h>
#include <signal.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "editor_file_run.h"

using namespace editorfilerun;

namespace {

using EditorFileFault = EditorFileRun;

struct Unloadable {
    const char* name;
    void (*make)(const fs::path& path);
    const char* why;
};

void MakeDirectory(const fs::path& path) {
    fs::create_directory(path);
}
void MakeFifo(const fs::path& path) {
    mkfifo(path.c_str(), 0600);
}
void MakeUnreadable(const fs::path& path) {
    std::ofstream(path) << "M X";
    chmod(path.c_str(), 0);
}

class UnloadableName : public EditorFileFault, public testing::WithParamInterface<Unloadable> {};

// F4 of a name that is there but cannot be read says why and keeps the old name, so the next F2
// saves the edits to the old file and leaves the other one alone.
TEST_P(UnloadableName, KeepsTheOldNameAndSaysWhy) {
    const Unloadable& unloadable = GetParam();
    unloadable.make(dir / "other");
    // Root reads a file of mode 000 all the same.
    if (unloadable.make == MakeUnreadable && !Unprivileged()) {
        GTEST_SKIP() << "root cannot become nobody here";
    }
    struct stat before {};
    ASSERT_EQ(lstat((dir / "other").c_str(), &before), 0);
    PtyHandle run = Start();
    ASSERT_TRUE(run);
    SeenMaze maze = Edit(*run);
    Answer(*run, F4, "other", true);
    const std::string message = std::string("cannot read other: ") + unloadable.why;
    ASSERT_TRUE(WaitForRowText(*run, 25, message, TIMEOUT_MS)) << ScreenText(*run);
    EXPECT_EQ(RowText(*run, 25), Row25Saying(message));
    EXPECT_TRUE(TitleNames(*run, "maze.mzw")) << RowText(*run, 1);
    EXPECT_TRUE(ShowsMaze(*run, maze));

    SendKeys(*run, F2);
    ASSERT_TRUE(WaitForRowText(*run, 25, "saved maze.mzw", TIMEOUT_MS)) << ScreenText(*run);
    EXPECT_EQ(Read("maze.mzw"), MapText(maze));
    struct stat after {};
    ASSERT_EQ(lstat((dir / "other").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "replaced by the save";
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_size, before.st_size);
}

const Unloadable UNLOADABLES[] = {
    {"Directory", MakeDirectory, "Is a directory"},
    {"Fifo", MakeFifo, "not a plain file"},
    {"Unreadable", MakeUnreadable, "Permission denied"},
};

INSTANTIATE_TEST_SUITE_P(Load, UnloadableName, testing::ValuesIn(UNLOADABLES),
                         [](const auto& info) { return std::string(info.param.name); });

class UnreadableAtStart : public EditorFileFault, public testing::WithParamInterface<Unloadable> {};

// Started on a name that is there but cannot be read, the editor says why on row 25 over a grid
// of walls, and F2 leaves the file alone: a plain file it asks about first, anything else it
// cannot replace.
TEST_P(UnreadableAtStart, SaysWhyAndF2LeavesTheFile) {
    const Unloadable& unloadable = GetParam();
    unloadable.make(dir / "other");
    if (unloadable.make == MakeUnreadable && !Unprivileged()) {
        GTEST_SKIP() << "root cannot become nobody here";
    }
    struct stat before {};
    ASSERT_EQ(lstat((dir / "other").c_str(), &before), 0);
    PtyHandle run = Start({"other"});
    ASSERT_TRUE(run);
    const std::string message = std::string("cannot read other: ") + unloadable.why;
    ASSERT_TRUE(WaitForRowText(*run, 25, message, TIMEOUT_MS)) << ScreenText(*run);
    EXPECT_EQ(RowText(*run, 25), Row25Saying(message));
    EXPECT_TRUE(ShowsMaze(*run, SeenMaze{}));
    SendKeys(*run, F2);
    const std::string answer =
        unloadable.make == MakeUnreadable
            ? "other is read-only: y to overwrite, any other key to cancel"
            : std::string("cannot save other: ") +
                  (unloadable.make == MakeDirectory ? "Is a directory" : "Invalid argument");
    ASSERT_TRUE(WaitForRowText(*run, 25, answer, TIMEOUT_MS)) << ScreenText(*run);
    WaitUntilRead(*run);
    SendKeys(*run, "n");
    ASSERT_TRUE(WaitForRowText(*run, 25, std::string(80, ' '), TIMEOUT_MS)) << ScreenText(*run);
    struct stat after {};
    ASSERT_EQ(lstat((dir / "other").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "replaced by the save";
    EXPECT_EQ(after.st_size, before.st_size);
}

INSTANTIATE_TEST_SUITE_P(Start, UnreadableAtStart, testing::ValuesIn(UNLOADABLES),
                         [](const auto& info) { return std::string(info.param.name); });

// A read-only map, as a user meets it: F2 asks in its own words, and any key but y leaves the
// file; y writes it, and it stays read-only and the user's, its group as it was.
TEST_F(EditorFileFault, ReadOnlyMapAsksThenStaysReadOnly) {
    ASSERT_EQ(chmod((dir / "maze.mzw").c_str(), 0444), 0);
    if (!Unprivileged()) {
        GTEST_SKIP() << "root cannot become nobody here";
    }
    struct stat before {};
    ASSERT_EQ(stat((dir / "maze.mzw").c_str(), &before), 0);
    PtyHandle run = Start();
    ASSERT_TRUE(run);
    SeenMaze maze = Edit(*run);
    const std::string question = "maze.mzw is read-only: y to overwrite, any other key to cancel";
    SendKeys(*run, F2);
    ASSERT_TRUE(WaitForRowText(*run, 25, question, TIMEOUT_MS)) << ScreenText(*run);
    EXPECT_EQ(RowText(*run, 25), Row25Saying(question));
    WaitUntilRead(*run);
    SendKeys(*run, "n");
    ASSERT_TRUE(WaitForRowText(*run, 25, std::string(80, ' '), TIMEOUT_MS)) << ScreenText(*run);
    EXPECT_EQ(Read("maze.mzw"), MapText(VariedMaze()));
    SendKeys(*run, F2);
    ASSERT_TRUE(WaitForRowText(*run, 25, question, TIMEOUT_MS)) << ScreenText(*run);
    WaitUntilRead(*run);
    SendKeys(*run, "y");
    ASSERT_TRUE(WaitForRowText(*run, 25, "saved maze.mzw", TIMEOUT_MS)) << ScreenText(*run);
    EXPECT_EQ(Read("maze.mzw"), MapText(maze));
    struct stat after {};
    ASSERT_EQ(stat((dir / "maze.mzw").c_str(), &after), 0);
    EXPECT_EQ(after.st_mode & 07777, 0444u);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EndWithEsc(*run, false);
    EXPECT_EQ(WaitForExit(*run, TIMEOUT_MS), (ExitStatus{0, 0}));
}

// F5 over a read-only map asks first, and y saves it and runs the solver on it.
TEST_F(EditorFileFault, ReadOnlyMapAsksBeforeF5ThenSolves) {
    ASSERT_EQ(chmod((dir / "maze.mzw").c_str(), 0444), 0);
    if (!Unprivileged()) {
        GTEST_SKIP() << "root cannot become nobody here";
    }
    PtyHandle run = Start();
    ASSERT_TRUE(run);
    SeenMaze maze = Edit(*run);
    SendKeys(*run, F5);
    ASSERT_TRUE(WaitForRowText(*run, 25, "maze.mzw is read-only: y to overwrite", TIMEOUT_MS))
        << ScreenText(*run);
    WaitUntilRead(*run);
    SendKeys(*run, "y");
    ASSERT_TRUE(WaitForRowText(*run, 1, " Mazeworth Scanner v2", TIMEOUT_MS)) << ScreenText(*run);
    EXPECT_EQ(Read("maze.mzw"), MapText(maze));
    SendKeys(*run, "q");
    ASSERT_TRUE(WaitForRowText(*run, 1, " Mazeworth Editor 1.0", TIMEOUT_MS)) << ScreenText(*run);
}

// A writable map in a folder that takes no new file beside it: the save writes the file itself,
// which keeps its place on the disk.
TEST_F(EditorFileFault, WritableMapInAFolderThatTakesNoNewFileIsSaved) {
    if (!Unprivileged()) {
        GTEST_SKIP() << "root cannot become nobody here";
    }
    struct stat before {};
    ASSERT_EQ(stat((dir / "maze.mzw").c_str(), &before), 0);
    ASSERT_EQ(chmod(dir.c_str(), 0555), 0);
    PtyHandle run = Start();
    ASSERT_TRUE(run);
    SeenMaze maze = Edit(*run);
    SendKeys(*run, F2);
    ASSERT_TRUE(WaitForRowText(*run, 25, "saved maze.mzw", TIMEOUT_MS)) << ScreenText(*run);
    EXPECT_EQ(Read("maze.mzw"), MapText(maze));
    struct stat after {};
    ASSERT_EQ(stat((dir / "maze.mzw").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EndWithEsc(*run, false);
    EXPECT_EQ(WaitForExit(*run, TIMEOUT_MS), (ExitStatus{0, 0}));
    chmod(dir.c_str(), 0755);
}

// Another program rewrites the map while the editor has it open: F2 warns and leaves that file
// alone, any other key drops the warning, and only F2 twice in a row overwrites. F5 and F6, which
// save first, warn in the same way and run no solver until F2 has saved.
TEST_F(EditorFileFault, ChangedOnDiskNeedsF2TwiceInARow) {
    PtyHandle run = Start();
    ASSERT_TRUE(run);
    SeenMaze maze = Edit(*run);
    const std::string theirs = MapText(SeenMaze{});
    Write("maze.mzw", theirs);
    const std::string warning = "maze.mzw changed on disk: F2 again to overwrite";
    for (const char* key : {F2, F5, F6}) {
        SendKeys(*run, key);
        ASSERT_TRUE(WaitForRowText(*run, 25, warning, TIMEOUT_MS)) << ScreenText(*run);
        EXPECT_EQ(RowText(*run, 25), Row25Saying(warning));
        EXPECT_TRUE(RowText(*run, 1).starts_with(" Mazeworth Editor 1.0")) << ScreenText(*run);
        EXPECT_TRUE(ShowsMaze(*run, maze));
        EXPECT_EQ(Read("maze.mzw"), theirs);
        SendKeys(*run, RIGHT);
        ApplyKeys(maze, RIGHT);
        ASSERT_TRUE(WaitForRowText(*run, 25, std::string(80, ' '), TIMEOUT_MS));
        EXPECT_TRUE(ShowsMaze(*run, maze));
    }
    SendKeys(*run, F2);
    ASSERT_TRUE(WaitForRowText(*run, 25, warning, TIMEOUT_MS)) << ScreenText(*run);
    SendKeys(*run, F2);
    ASSERT_TRUE(WaitForRowText(*run, 25, "saved maze.mzw", TIMEOUT_MS)) << ScreenText(*run);
    EXPECT_EQ(Read("maze.mzw"), MapText(maze));
    // Its own save is no change: F5 now saves and solves at once.
    SendKeys(*run, F5);
    EXPECT_TRUE(WaitForRowText(*run, 1, " Mazeworth Scanner v2", TIMEOUT_MS)) << ScreenText(*run);
}

struct FailingSave {
    const char* name;
    const char* prefix;  // shell commands before the editor starts
    const char* file;
    bool onTheMap;  // the file is maze.mzw, which the editor then shows
    const char* message;
};

class SaveBeforeSolving : public EditorFileFault,
                          public testing::WithParamInterface<FailingSave> {};

// F5 or F6 whose save fails goes no further: the solver neither solves the old file nor asks
// for a map, and row 25 keeps the save's message.
TEST_P(SaveBeforeSolving, StopsWhenTheSaveFails) {
    const FailingSave& c = GetParam();
    PtyHandle run = Start({c.file}, {}, c.prefix);
    ASSERT_TRUE(run);
    SeenMaze maze = Edit(*run, c.onTheMap ? VariedMaze() : SeenMaze{});
    for (const char* key : {F5, F6}) {
        SendKeys(*run, key);
        ASSERT_TRUE(WaitForRowText(*run, 25, c.message, TIMEOUT_MS)) << ScreenText(*run);
        ASSERT_TRUE(WaitForQuiet(*run, 500, TIMEOUT_MS));
        EXPECT_EQ(RowText(*run, 25), Row25Saying(c.message));
        EXPECT_TRUE(RowText(*run, 1).starts_with(" Mazeworth Editor 1.0")) << ScreenText(*run);
        EXPECT_TRUE(ShowsMaze(*run, maze));
        EXPECT_EQ(Read("maze.mzw"), MapText(VariedMaze()));
        // The next key takes the message away.
        SendKeys(*run, RIGHT);
        ApplyKeys(maze, RIGHT);
        ASSERT_TRUE(WaitForRowText(*run, 25, std::string(80, ' '), TIMEOUT_MS));
    }
    // The editor, not a solver, takes the next key.
    EndWithEsc(*run, true);
    EXPECT_EQ(WaitForExit(*run, TIMEOUT_MS), (ExitStatus{0, 0})) << ScreenText(*run);
}

const FailingSave FAILING_SAVES[] = {
    {"MissingDirectory", "", "gone/maze.mzw", false,
     "cannot save gone/maze.mzw: No such file or directory"},
    {"FileSizeLimit", "ulimit -f 0; ", "maze.mzw", true, "cannot save maze.mzw: File too large"},
};

INSTANTIATE_TEST_SUITE_P(F5, SaveBeforeSolving, testing::ValuesIn(FAILING_SAVES),
                         [](const auto& info) { return std::string(info.param.name); });

class EndedWhileSolving : public EditorFileFault, public testing::WithParamInterface<int> {};

// Termination or hang-up of the editor while F5's solver waits for its key ends the solver too,
// so that nothing is left drawing on the shell's screen, and the terminal is as it was found.
// F5 saved first, so the edits are in the map and no recovery file is needed.
TEST_P(EndedWhileSolving, EndsTheSolverTooAndRestoresTheTerminal) {
    PtyHandle run = Start();
    ASSERT_TRUE(run);
    SeenMaze maze = Edit(*run);
    SendKeys(*run, F5);
    ASSERT_TRUE(WaitForRowText(*run, 1, " Mazeworth Scanner v2", TIMEOUT_MS)) << ScreenText(*run);
    ASSERT_TRUE(WaitForRowText(*run, 25, "maze.mzw", TIMEOUT_MS)) << ScreenText(*run);
    pid_t group = ChildPid(*run);
    ASSERT_EQ(kill(group, GetParam()), 0);
    EXPECT_EQ(WaitForExit(*run, TIMEOUT_MS), (ExitStatus{-1, GetParam()}));
    // Nothing of the editor's process group, the solver included, is left.
    bool gone = false;
    for (int waited = 0; waited < TIMEOUT_MS && !gone; waited += 20) {
        gone = kill(-group, 0) < 0 && errno == ESRCH;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(gone) << "the solver still runs";
    EXPECT_FALSE(AltScreen(*run));
    EXPECT_TRUE(CursorVisible(*run));
    EXPECT_TRUE(screenchecks::ColoursLeftReset(Output(*run)));
    EXPECT_EQ(ModeDifferences(InitialModes(*run), TerminalModes(*run)), "");
    EXPECT_EQ(Read("maze.mzw"), MapText(maze));
    EXPECT_FALSE(fs::exists(dir / "maze.mzw.save"));
}

INSTANTIATE_TEST_SUITE_P(F5, EndedWhileSolving, testing::Values(SIGTERM, SIGHUP),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

// Where "mazepad: unsaved maze written to " says the maze went, from all the editor wrote; empty
// when it does not say.
std::string WrittenTo(const PtyRun& run) {
    const std::string said = "mazepad: unsaved maze written to ";
    const std::string& output = Output(run);
    size_t at = output.find(said);
    if (at == std::string::npos) {
        return "";
    }
    at += said.size();
    return output.substr(at, output.find_first_of("\r\n", at) - at);
}

// The map's directory is gone, so its ".save" cannot be written: a hang-up puts the edits in
// the user's state directory and says where. Started again, the editor says on row 25 that
// there are edits to take back; F4 offers that file's path, Enter loads it under the map's own
// name, still unsaved, and F2 saves it to the map and removes the recovery file.
TEST_F(EditorFileFault, RecoveryGoesToTheStateDirectoryAndComesBack) {
    const std::vector<std::string> env = {"XDG_STATE_HOME=" + (dir / "s").string()};
    PtyHandle run = Start({"gone/m"}, env);
    ASSERT_TRUE(run);
    SeenMaze maze = Edit(*run, SeenMaze{});
    ASSERT_EQ(kill(ChildPid(*run), SIGHUP), 0);
    EXPECT_EQ(WaitForExit(*run, TIMEOUT_MS), (ExitStatus{-1, SIGHUP}));
    EXPECT_NE(Output(*run).find("mazepad: could not write unsaved maze to gone/m.save: No such "
                                "file or directory\r\n"),
              std::string::npos)
        << Output(*run);
    std::string saved = WrittenTo(*run);
    ASSERT_TRUE(saved.starts_with((dir / "s" / "mazeworth" / "m-").string())) << saved;
    EXPECT_EQ(Read(fs::relative(saved, dir)), MapText(maze));

    fs::create_directory(dir / "gone");
    run = Start({"gone/m"}, env);
    ASSERT_TRUE(run);
    // The path is too long for row 25 beside the rest.
    const std::string notice = "unsaved edits of gone/m kept: F4 then Enter takes them back";
    ASSERT_TRUE(WaitForRowText(*run, 25, notice, TIMEOUT_MS)) << ScreenText(*run);
    EXPECT_EQ(RowText(*run, 25), Row25Saying(notice));
    SendKeys(*run, F4);
    // The end of the path, the cursor after it.
    ASSERT_TRUE(WaitForRowText(*run, 25, saved.substr(saved.size() - 40) + " ", TIMEOUT_MS))
        << ScreenText(*run);
    ASSERT_TRUE(WaitForRowText(*run, 25, "Load File > ", TIMEOUT_MS)) << ScreenText(*run);
    SendKeys(*run, "\r");
    const std::string taken = "unsaved edits taken back: F2 saves them to gone/m";
    ASSERT_TRUE(WaitForRowText(*run, 25, taken, TIMEOUT_MS)) << ScreenText(*run);
    EXPECT_EQ(RowText(*run, 25), Row25Saying(taken));
    maze.row = 0;  // the marker where a fresh start puts it
    EXPECT_TRUE(ShowsMaze(*run, maze));
    EXPECT_TRUE(RowText(*run, 1).starts_with(" Mazeworth Editor 1.0  gone/m* "))
        << RowText(*run, 1);
    SendKeys(*run, F2);
    ASSERT_TRUE(WaitForRowText(*run, 25, "saved gone/m", TIMEOUT_MS)) << ScreenText(*run);
    EXPECT_EQ(Read("gone/m"), MapText(maze));
    EXPECT_FALSE(fs::exists(saved));
    EXPECT_TRUE(RowText(*run, 1).starts_with(" Mazeworth Editor 1.0  gone/m ")) << RowText(*run, 1);
}

// A recovery file beside the map and newer than it: row 25 says how to take it back, in full.
TEST_F(EditorFileFault, StartUpNamesANewerRecoveryFileBesideTheMap) {
    SeenMaze recovered = VariedMaze();
    ApplyKeys(recovered, EDITS);
    Write("m.mzw", MapText(VariedMaze()));
    fs::last_write_time(dir / "m.mzw", fs::last_write_time(dir / "m.mzw") - std::chrono::hours(1));
    Write("m.mzw.save", MapText(recovered));
    PtyHandle run = Start({"m.mzw"});
    ASSERT_TRUE(run);
    const std::string notice =
        "unsaved edits of m.mzw kept in m.mzw.save: F4 then Enter takes them back";
    ASSERT_TRUE(WaitForRowText(*run, 25, notice, TIMEOUT_MS)) << ScreenText(*run);
    EXPECT_EQ(RowText(*run, 25), Row25Saying(notice));
    EXPECT_TRUE(ShowsMaze(*run, VariedMaze()));
    // Any key takes the notice away, as every message on row 25.
    SendKeys(*run, RIGHT);
    EXPECT_TRUE(WaitForRowText(*run, 25, std::string(80, ' '), TIMEOUT_MS)) << ScreenText(*run);
}

// F4 offers the recovery file's path with the cursor after it, so that Backspace and typing edit
// its end.
TEST_F(EditorFileFault, TheOfferedRecoveryPathIsEditedAtItsEnd) {
    Write("m.mzw", MapText(VariedMaze()));
    fs::last_write_time(dir / "m.mzw", fs::last_write_time(dir / "m.mzw") - std::chrono::hours(1));
    Write("m.mzw.save", MapText(VariedMaze()));
    PtyHandle run = Start({"m.mzw"});
    ASSERT_TRUE(run);
    ASSERT_TRUE(WaitForRowText(*run, 25, "F4 then Enter takes them back", TIMEOUT_MS))
        << ScreenText(*run);
    SendKeys(*run, F4);
    ASSERT_TRUE(WaitForRowText(*run, 25, "Load File > m.mzw.save", TIMEOUT_MS)) << ScreenText(*run);
    SendKeys(*run, "\x7f\x7fmp");
    const std::string edited = "Load File > m.mzw.samp";
    ASSERT_TRUE(WaitForRowText(*run, 25, edited, TIMEOUT_MS)) << ScreenText(*run);
    EXPECT_EQ(RowText(*run, 25), Row25Saying(edited));
    EXPECT_EQ(CursorPos(*run), (CursorPlace{5 + static_cast<int>(edited.size()), 25}));
}

}  // namespace
