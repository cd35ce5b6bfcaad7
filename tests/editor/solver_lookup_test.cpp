// Where F5 looks for the solver: beside the editor's own file, then beside the file its argv[0]
// leads to, then along PATH; each source given to FindSolver, so no test needs /proc to be gone.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "editor/editor.h"
#include "scratch_dir.h"

namespace {

namespace fs = std::filesystem;

struct LookupCase {
    const char* name;
    const char* self;       // the editor's own file, below the scratch directory; "" for none
    const char* startedAs;  // argv[0], below the scratch directory when it holds a "/"
    const char* path;       // directories below the scratch directory, ":" between them
    const char* found;      // the solver found, below the scratch directory; "" for none
};

// real/ holds an editor with the solver beside it, and bin/ only a link to that editor; own/
// holds an editor alone; path1/ nothing, path2/ and path3/ a solver each, and the solvers of
// notexec/ and dir/ cannot be run.
class SolverLookup : public InScratchDir<testing::TestWithParam<LookupCase>> {
protected:
    void SetUp() override {
        InScratchDir::SetUp();
        for (const char* sub :
             {"real", "own", "bin", "path1", "path2", "path3", "notexec", "dir"}) {
            fs::create_directory(dir / sub);
        }
        for (const char* file : {"real/mazepad", "real/mazerun", "own/mazepad", "path2/mazerun",
                                 "path3/mazerun", "notexec/mazerun"}) {
            Write(file, "#!/bin/sh\n");
            fs::permissions(dir / file, file == std::string("notexec/mazerun")
                                            ? fs::perms::owner_read
                                            : fs::perms::owner_all);
        }
        fs::create_directory(dir / "dir" / "mazerun");
        fs::create_symlink(dir / "real" / "mazepad", dir / "bin" / "mazepad");
    }
    std::string Below(const std::string& name) const {
        return name.empty() ? "" : (dir / name).string();
    }
};

TEST_P(SolverLookup, TakesTheFirstSourceThatHasAnExecutableSolver) {
    const LookupCase& c = GetParam();
    std::string startedAs = c.startedAs;
    if (startedAs.find('/') != std::string::npos) {
        startedAs = Below(startedAs);
    }
    std::string path;
    for (std::string rest = c.path; !rest.empty();) {
        size_t colon = rest.find(':');
        path += (path.empty() ? "" : ":") + Below(rest.substr(0, colon));
        rest = colon == std::string::npos ? "" : rest.substr(colon + 1);
    }
    EXPECT_EQ(FindSolver({Below(c.self), startedAs, path}), Below(c.found));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SolverLookup,
    testing::Values(
        LookupCase{"BesideTheOwnFileFirst", "real/mazepad", "bin/mazepad", "path2", "real/mazerun"},
        LookupCase{"ThenBesideWhereArgv0Leads", "", "bin/mazepad", "path2", "real/mazerun"},
        LookupCase{"Argv0WhenTheOwnFileHasNoSolver", "own/mazepad", "bin/mazepad", "path2",
                   "real/mazerun"},
        LookupCase{"ThenThePath", "own/mazepad", "mazepad", "path2", "path2/mazerun"},
        LookupCase{"Argv0WithoutASlashIsNotAPlace", "", "mazepad", "path1", ""},
        LookupCase{"PathInOrderPastWhatCannotRun", "", "own/mazepad",
                   "path1:notexec:dir:path3:path2", "path3/mazerun"},
        LookupCase{"Nowhere", "", "own/mazepad", "path1:notexec:dir", ""}),
    [](const testing::TestParamInfo<LookupCase>& info) { return info.param.name; });

}  // namespace
