/*
 * Turns typed file names into paths and completions. ExpandHome replaces a leading "~/" with the
 * home directory. CompleteName reads the directory before the last "/" through ExpandHome and
 * keeps the entries that begin with the last component. It asks CommonPrefix what all of them add,
 * and sorts only the shown names.
 */
#include "console/file_names.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// UTF-8 continuation bytes have 10 in their top two bits.
bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

const char* HomeDirectory() {
    const char* home = getenv("HOME");
    if (home && *home) {
        return home;
    }
    const passwd* entry = getpwuid(getuid());
    return entry && entry->pw_dir && *entry->pw_dir ? entry->pw_dir : nullptr;
}

}  // namespace

std::string CommonPrefix(const std::vector<std::string>& names) {
    if (names.empty()) {
        return "";
    }
    size_t length = names[0].size();
    for (const std::string& name : names) {
        // Each name can only shorten length: "apple", "apply" and "apt" give 2.
        auto end = names[0].begin() + static_cast<std::ptrdiff_t>(length);
        length = static_cast<size_t>(
            std::mismatch(names[0].begin(), end, name.begin(), name.end()).first -
            names[0].begin());
    }
    // Where any of the names goes on within a character, the character is not shared whole.
    auto cutsCharacter = [&length](const std::string& name) {
        return length < name.size() && IsContinuation(name[length]);
    };
    // "é" (C3 A9) and "è" (C3 A8) share byte C3, but byte 1 continues a character, so length falls
    // to 0.
    while (length > 0 && std::any_of(names.begin(), names.end(), cutsCharacter)) {
        length--;
    }
    return names[0].substr(0, length);
}

std::string ExpandHome(std::string_view name) {
    const char* home = name.starts_with("~/") ? HomeDirectory() : nullptr;
    if (!home) {
        return std::string(name);
    }
    // The "/" after "~" joins them, so a home of "/" gives "/name", not "//name".
    std::string path = home;
    while (!path.empty() && path.back() == '/') {
        path.pop_back();
    }
    // substr(1) keeps the "/" after "~", which joins home and name.
    return path.append(name.substr(1));
}

Completion CompleteName(std::string_view typed) {
    size_t slash = typed.rfind('/');
    std::string_view part = slash == std::string_view::npos ? typed : typed.substr(slash + 1);
    fs::path directory =
        slash == std::string_view::npos ? "." : ExpandHome(typed.substr(0, slash + 1));

    std::vector<std::string> names;
    std::vector<std::string> shown;
    std::error_code error;
    for (fs::directory_iterator entry(directory, error);
         !error && entry != fs::directory_iterator(); entry.increment(error)) {
        std::string name = entry->path().filename().string();
        if (!name.starts_with(part) || (name.starts_with('.') && !part.starts_with('.'))) {
            continue;
        }
        std::error_code ignored;
        names.push_back(name);
        // A failed type check counts as not a directory, so no "/" is shown.
        shown.push_back(entry->is_directory(ignored) ? name + "/" : name);
    }

    // The shared start stops short of the typed part where that ends within what reads as a
    // character: bytes of another encoding.
    Completion completion;
    std::string common = CommonPrefix(names);
    // With no matches common is "", so nothing is added.
    if (common.size() > part.size()) {
        completion.added = common.substr(part.size());
    }
    // Several matching directories get no "/", since their names differ past the common start.
    if (shown.size() == 1 && shown[0].ends_with('/')) {
        completion.added += "/";
    }
    std::sort(shown.begin(), shown.end());
    completion.matches = shown;
    return completion;
}
