// The maze lab's keys: which generator Ctrl+G and Alt+G use, which search F5 and F6 run.
#include <string>

#include "editor/editor.h"
#include "maze/generate.h"

namespace {

// Until the solver's searches are in, their names as mazerun -a takes them.
constexpr std::string_view SEARCH_NAMES[] = {"bfs", "dfs", "astar", "greedy", "bidir", "wall"};
constexpr int SEARCHES = static_cast<int>(std::size(SEARCH_NAMES));

}  // namespace

void ChooseGenerator(Editor& editor) {
    editor.generator = (editor.generator + 1) % GENERATORS;
    editor.message = "generator " + std::string(GENERATOR_NAMES[editor.generator]);
}

void ChooseSearch(Editor& editor) {
    editor.search = (editor.search + 1) % SEARCHES;
    editor.message = "search " + std::string(SEARCH_NAMES[editor.search]);
}
