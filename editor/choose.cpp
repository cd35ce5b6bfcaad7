// F7 and F8: which generator Ctrl+G and Alt+G use, and which search F5 and F6 run.
#include <string>

#include "editor/editor.h"
#include "maze/generate.h"
#include "maze/search.h"

void ChooseGenerator(Editor& editor) {
    editor.generator = (editor.generator + 1) % GENERATORS;
    editor.message = "generator " + std::string(GENERATOR_NAMES[editor.generator]);
}

void ChooseSearch(Editor& editor) {
    editor.search = (editor.search + 1) % SEARCHES;
    editor.message = "search " + std::string(SEARCH_NAMES[editor.search]);
}
