// The DOSBox cross-checks' side of the shared harness (dosbox-run.sh in the
// shared dosbox folder): whether it can run here, one run of a program on a
// work folder as drive C:, and the text screen it leaves.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tavoc::testing {

// Why DOSBox cannot run here ("no DOSBox harness at FOLDER", "dosbox is not
// installed"); "" when it can. `harnessFolder` holds dosbox-run.sh.
std::string DosboxMissing(const std::string& harnessFolder);

struct DosboxRun {
  bool started = false;  // the harness could be started
  int exitCode = -1;     // the harness's own exit status
  std::string rc;        // RC.TXT: the program's exit code, or "E" and why the harness failed
  std::string log;       // dosbox.log
  std::string screen;    // SCREEN.TXT as DosboxScreenText gives it

  bool HarnessFailed() const { return rc.empty() || rc[0] == 'E'; }
};

// dosbox-run.sh -n -O `out` [`options`] `work` `program` [`argument`]: the
// program run in DOSBox without sound, its results read from `out`.
DosboxRun RunInDosbox(const std::string& harnessFolder, const std::filesystem::path& out,
                      const std::filesystem::path& work, const std::string& program,
                      const std::vector<std::string>& options = {}, const std::string& argument = "");

// SCREEN.TXT: CR LF rows, each right-trimmed; the text without the CRs and
// without the trailing empty rows (no line end after the last row).
std::string DosboxScreenText(const std::string& screenFile);

}  // namespace tavoc::testing
