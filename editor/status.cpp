// What the solver would find in the maze as it stands, for the title bar and the figures of `i`:
// searched by the same search, told from the same verdict and counted by the same figures.
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <thread>

#include "editor/editor.h"
#include "maze/figures.h"
#include "maze/search.h"

namespace {

std::string TextOf(const Verdict& verdict) {
    std::string text;
    switch (verdict.finding) {
        case Finding::PATH:
            text = "path " + std::to_string(verdict.steps);
            break;
        case Finding::NO_PATH:
            text = "no path";
            break;
        case Finding::NO_START:
            text = "no start";
            break;
        case Finding::NO_TARGET:
            text = "no target";
            break;
        case Finding::NO_START_NO_TARGET:
            text = "no start, no target";
            break;
    }
    if (verdict.starts > 1) {
        text += ", " + std::to_string(verdict.starts) + " starts";
    }
    if (verdict.targets > 1) {
        text += ", " + std::to_string(verdict.targets) + " targets";
    }
    return text;
}

// Compared byte for byte: the cells of a big maze are many, and this is done before each screen.
bool SameCells(const Maze& a, const Maze& b) {
    return a.columns == b.columns && a.rows == b.rows &&
           memcmp(a.cells.data(), b.cells.data(), a.cells.size() * sizeof(Cell)) == 0;
}

// The whole search at once, unless the job is asked again meanwhile (its number no longer the
// latest): it looks after each slice.
bool SearchUnlessAskedAgain(const Maze& maze, const std::atomic<uint64_t>& latest, uint64_t job,
                            std::string& text) {
    SearchRun run;
    StartSearch(run, maze, Search::BFS);
    Reached reached;
    for (size_t step = 1; SearchStep(run, maze, reached); step++) {
        if (step % STATUS_SLICE == 0 && latest.load() != job) {
            return false;
        }
    }
    SearchResult result;
    FinishSearch(run, maze, result);
    text = TextOf(result.verdict);
    return true;
}

}  // namespace

// The thread that searches a big maze for the title: the maze of the latest job asked, and the
// answer to the last job done. Numbered jobs tell an answer for the maze as it is from one for a
// maze edited since.
struct StatusWorker {
    std::mutex lock;
    std::condition_variable wake;
    Maze maze;
    uint64_t asked = 0;
    std::atomic<uint64_t> latest = 0;
    uint64_t answered = 0;
    std::string answer;
    bool ending = false;
    std::thread thread;
};

namespace {

constexpr char NO_ROOM_TO_CHECK[] = "no memory to check";

void WorkOnStatuses(StatusWorker& worker) {
    uint64_t done = 0;
    for (;;) {
        std::unique_lock<std::mutex> held(worker.lock);
        worker.wake.wait(held, [&] { return worker.ending || worker.asked != done; });
        if (worker.ending) {
            return;
        }
        Maze maze = std::move(worker.maze);
        done = worker.asked;
        held.unlock();
        std::string text;
        bool answered = false;
        try {
            answered = SearchUnlessAskedAgain(maze, worker.latest, done, text);
        } catch (const std::bad_alloc&) {
            // Reading the maze made sure the machine had room to search it, but that room may
            // have gone since; the title says so rather than the editor ending.
            text = NO_ROOM_TO_CHECK;
            answered = true;
        }
        if (answered) {
            held.lock();
            worker.answered = done;
            worker.answer = std::move(text);
            worker.wake.notify_all();
        }
    }
}

// The thread takes none of the signals: the key loop's thread handles them all, as it did alone.
void StartWorker(StatusWorker& worker) {
    sigset_t all;
    sigset_t previous;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    worker.thread = std::thread(WorkOnStatuses, std::ref(worker));
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

// A job for the worker: the maze as it is now, numbered after the last.
void AskWorker(StatusCache& status, const Maze& maze) {
    if (!status.worker) {
        auto worker = std::make_unique<StatusWorker>();
        StartWorker(*worker);
        status.worker.reset(worker.release());
    }
    StatusWorker& worker = *status.worker;
    Maze job = maze;
    std::lock_guard<std::mutex> held(worker.lock);
    worker.maze = std::move(job);
    status.job = ++worker.asked;
    worker.latest = status.job;
    worker.wake.notify_all();
}

const std::string& NoRoomToCheck(StatusCache& status) {
    status.text = NO_ROOM_TO_CHECK;
    status.known = true;
    status.searching = false;
    return status.text;
}

}  // namespace

void StopStatusWorker::operator()(StatusWorker* worker) const {
    {
        std::lock_guard<std::mutex> held(worker->lock);
        worker->ending = true;
        worker->latest = 0;
        worker->wake.notify_all();
    }
    worker->thread.join();
    delete worker;
}

std::string PathStatus(const Maze& maze) {
    return TextOf(RunSearch(maze, Search::BFS).verdict);
}

// A maze of one slice is searched at once, so that its title is as it always was. A bigger one
// is searched by a thread of its own: making ready for its search alone takes memory and time in
// proportion to its cells, which a key typed meanwhile would otherwise wait for.
std::string StatusText(Editor& editor) {
    StatusCache& status = editor.status;
    if ((status.known || status.searching) && SameCells(status.maze, editor.maze)) {
        return status.known ? status.text : "";
    }
    status.maze = editor.maze;
    if (editor.maze.cells.size() <= STATUS_SLICE) {
        if (status.worker) {
            status.worker->latest = 0;  // what it searches is no longer wanted
        }
        status.text = PathStatus(editor.maze);
        status.known = true;
        status.searching = false;
        return status.text;
    }
    // Without the memory for a thread or a copy of the maze, the title says so rather than the
    // editor ending.
    try {
        AskWorker(status, editor.maze);
    } catch (const std::bad_alloc&) {
        return NoRoomToCheck(status);
    } catch (const std::system_error&) {
        return NoRoomToCheck(status);
    }
    status.known = false;
    status.searching = true;
    return "";
}

bool StatusPending(const Editor& editor) {
    return editor.status.searching;
}

bool AwaitStatus(Editor& editor, std::chrono::milliseconds most) {
    StatusCache& status = editor.status;
    if (!status.searching) {
        return false;
    }
    StatusWorker& worker = *status.worker;
    std::unique_lock<std::mutex> held(worker.lock);
    if (!worker.wake.wait_for(held, most, [&] { return worker.answered == status.job; })) {
        return false;
    }
    status.text = worker.answer;
    status.known = true;
    status.searching = false;
    return true;
}

// The path's cells, start and target included, are its steps and one; its share is of the free
// cells, as mazerun --stats gives it.
std::string FiguresText(const Maze& maze) {
    MazeFigures figures = CountFigures(maze);
    auto number = [](int value) { return std::to_string(value); };
    auto percent = [&figures](int part) {
        return " (" + std::to_string(Percent(part, figures.freeCells)) + "%)";
    };
    std::string text = "free " + number(figures.freeCells) + ", dead ends " +
                       number(figures.deadEnds) + percent(figures.deadEnds) + ", junctions " +
                       number(figures.junctions) + ", loops " + number(figures.loops) + ", parts " +
                       number(figures.components) + ", ";
    if (!figures.path) {
        return text + "no path";
    }
    return text + "path " + number(figures.pathSteps) + percent(figures.pathSteps + 1);
}

void ShowFigures(Editor& editor) {
    editor.message = FiguresText(editor.maze);
}
