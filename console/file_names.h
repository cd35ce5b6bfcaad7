// File names as the console's prompts take them: "~/" for the home directory, and a name
// completed from the entries of its directory.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The longest start all the names share, never ending within a UTF-8 character; "" for none.
std::string CommonPrefix(const std::vector<std::string>& names);

// The name with a leading "~/" standing for the home directory: $HOME, or where that is unset or
// empty the user's entry in the password database. Any other name, or with no home known, as it
// is.
std::string ExpandHome(std::string_view name);

// What the entries of a directory offer a name being typed.
struct Completion {
    // To go after the typed text: what all the matches add to it, and "/" after a directory that
    // alone matches.
    std::string added;
    // The matching entries' names, sorted, a directory's with "/" after it.
    std::vector<std::string> matches;
};

// Matches the typed text's last component (what follows its last "/") against the entries of
// its directory: the text before it, "~/" expanded, or the working directory when there is none.
// An entry whose name begins with "." matches only a component that does. A directory that
// cannot be read offers nothing.
Completion CompleteName(std::string_view typed);
