#include "tests/support/dosbox_harness.h"

#include "host/process.h"
#include "tests/support/golden_folder.h"

namespace tavoc::testing {

namespace fs = std::filesystem;

std::string DosboxMissing(const std::string& harnessFolder) {
  if (!fs::exists(harnessFolder + "/dosbox-run.sh")) return "no DOSBox harness at " + harnessFolder;
  if (host::FindInPath("dosbox").empty()) return "dosbox is not installed";
  return "";
}

DosboxRun RunInDosbox(const std::string& harnessFolder, const fs::path& out, const fs::path& work,
                      const std::string& program, const std::vector<std::string>& options,
                      const std::string& argument) {
  std::vector<std::string> arguments{"-n", "-O", out.string()};
  arguments.insert(arguments.end(), options.begin(), options.end());
  arguments.push_back(work.string());
  arguments.push_back(program);
  if (!argument.empty()) arguments.push_back(argument);
  host::ChildResult child = host::RunChild(harnessFolder + "/dosbox-run.sh", arguments);
  DosboxRun run;
  run.started = child.started;
  run.exitCode = child.exitCode;
  run.rc = ReadFileText(out / "RC.TXT");
  run.log = ReadFileText(out / "dosbox.log");
  run.screen = DosboxScreenText(ReadFileText(out / "SCREEN.TXT"));
  return run;
}

std::string DosboxScreenText(const std::string& screenFile) {
  std::string screen;
  for (char c : screenFile) {
    if (c != '\r') screen.push_back(c);
  }
  while (!screen.empty() && screen.back() == '\n') screen.pop_back();
  return screen;
}

}  // namespace tavoc::testing
