#include "tests/support/run_command.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace tavoc::testing {

CommandRun RunCommand(const std::filesystem::path& directory, const std::string& program,
                      const std::string& name, const std::vector<std::string>& arguments) {
  // Standard output goes to a file, so a program writing a lot cannot block on a full pipe.
  std::string outputPath = (directory / ".stdout.txt").string();
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(name.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(directory.c_str()) != 0) _exit(120);
    int in = open("/dev/null", O_RDONLY);
    int out = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(in, 0);
    dup2(out, 1);
    execv(program.c_str(), argv.data());
    _exit(121);
  }
  CommandRun run;
  int status = 0;
  if (pid > 0 && waitpid(pid, &status, 0) == pid)
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::ifstream file(outputPath, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  run.output = text.str();
  file.close();
  std::filesystem::remove(outputPath);
  return run;
}

std::string ImageNameOf(const std::string& sourceName, bool exe) {
  return std::filesystem::path(sourceName).replace_extension(exe ? ".EXE" : ".COM").string();
}

CommandRun RunTavoc(const std::filesystem::path& directory, const std::string& tavoc, const std::string& sourceName,
                    const std::vector<std::string>& options, bool exe) {
  std::vector<std::string> arguments{sourceName, "C"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  if (exe) arguments.push_back("B/EXE");
  return RunCommand(directory, tavoc, "tavoc", arguments);
}

}  // namespace tavoc::testing
