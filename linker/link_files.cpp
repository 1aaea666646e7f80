// Reading the inputs, naming and writing the outputs. Inputs are found as
// the kit finds every input (the name as written with the default extension,
// else a directory entry matching it without regard to case); an output
// named without extension gets one in the letter case of the first object's
// extension, so prog.obj links into prog.exe and prog.map.
#include "linker/link_files.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "host/file_names.h"
#include "host/output_file.h"
#include "linker/command_text.h"
#include "linker/link.h"
#include "linker/link_error.h"

namespace tavolink {

namespace {

constexpr const char* kUsage =
    "usage: tavolink objects[,executable[,map[,libraries]]][;]\n"
    "       tavolink @responsefile\n"
    "Objects and libraries are joined by '+' (default extensions .OBJ and .LIB);\n"
    "an empty executable field names the program after the first object, an\n"
    "empty map field writes no map file.\n";

// Reads a whole input, recording it among the run's inputs: no output is
// ever written onto it.
std::vector<uint8_t> ReadBytes(const std::string& name, const char* what, host::InputFiles& inputs) {
  std::ifstream file(name, std::ios::binary);
  if (!file) Fail("cannot open " + std::string(what) + " " + name);
  inputs.Add(name);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::string FindInput(const std::string& name, std::string_view extension, const char* what) {
  std::string withExtension = host::WithDefaultExtension(name, extension);
  std::string found = host::FindExistingFile(withExtension);
  if (found.empty()) Fail("cannot find " + std::string(what) + " " + withExtension);
  return found;
}

// `name` as given, or with `extension` in the letter case of `model`'s extension.
std::string OutputName(const std::string& name, std::string_view extension, const std::string& model) {
  if (!host::ExtensionOf(name).empty()) return name;
  std::string_view modelExtension = host::ExtensionOf(model);
  bool lower = modelExtension.size() > 1 && modelExtension[1] >= 'a' && modelExtension[1] <= 'z';
  std::string text(extension);
  if (lower) {
    for (char& c : text) c = static_cast<char>(c - 'A' + 'a');
  }
  return name + "." + text;
}

// Fails unless an output may be written at `name`: not an input, no
// directory, FIFO, device or read-only file (a link is replaced).
void CheckOutput(const std::string& name, const host::InputFiles& inputs) {
  std::string input;
  host::OutputPlace place = host::CheckOutputPlace(name, inputs, &input);
  if (place == host::OutputPlace::kIsInput) Fail("cannot write " + name + ": " + host::SameFileText(name, input));
  if (place != host::OutputPlace::kFree) Fail("cannot write " + name);
}

// Both outputs are checked before either is written: neither is one of the
// inputs, and the map is not the executable (the same name, however it is
// spelt, or a hard link to it).
void CheckOutputs(const std::string& executable, const std::string& map, const host::InputFiles& inputs) {
  CheckOutput(executable, inputs);
  if (map.empty()) return;
  CheckOutput(map, inputs);
  host::OutputNames outputs;
  outputs.Add(executable);
  if (const std::string* other = outputs.Add(map)) Fail("cannot write " + map + ": " + host::SameOutputText(map, *other));
}

// Writes the whole file to a temporary beside `name`; nothing is in `name`'s
// place until Commit.
void WriteFile(host::ReplacementFile& file, const std::string& name, const std::string& bytes,
               const host::InputFiles& inputs) {
  host::OutputPlace place = file.Create(name, inputs);
  if (place == host::OutputPlace::kIsInput) Fail("cannot write " + name + ": " + host::SameFileText(name, file.ClashingInput()));
  if (place != host::OutputPlace::kFree || !file.Write(bytes)) Fail("cannot write " + name);
}

void Link(const std::string& commandText, std::string& executable, host::InputFiles& inputs) {
  LinkRequest request = ParseCommandText(commandText);
  std::string firstObject = host::WithDefaultExtension(request.objects.front(), ".OBJ");
  std::string found = host::FindExistingFile(firstObject);
  if (!found.empty()) firstObject = found;
  executable = request.executable.empty() ? host::DerivedName(firstObject, "EXE")
                                          : OutputName(request.executable, "EXE", firstObject);

  // Every input that exists is recorded first, so that whatever fails
  // later, no output and no clean-up ever lands on one of them.
  for (const std::string& item : request.objects)
    inputs.Add(host::FindExistingFile(host::WithDefaultExtension(item, ".OBJ")));
  for (const std::string& item : request.libraries)
    inputs.Add(host::FindExistingFile(host::WithDefaultExtension(item, ".LIB")));

  std::vector<ObjectModule> objects;
  for (const std::string& item : request.objects) {
    std::string name = FindInput(item, ".OBJ", "object file");
    std::vector<uint8_t> bytes = ReadBytes(name, "object file", inputs);
    size_t offset = 0;
    objects.push_back(ReadObjectModule(bytes, offset, name));
  }
  std::vector<Library> libraries;
  for (const std::string& item : request.libraries) {
    std::string name = FindInput(item, ".LIB", "library");
    libraries.push_back(ReadLibrary(name, ReadBytes(name, "library", inputs)));
  }
  std::string map = request.map.empty() ? std::string() : OutputName(request.map, "MAP", firstObject);
  CheckOutputs(executable, map, inputs);

  Program program = Link(std::move(objects), libraries);
  for (const std::string& warning : program.warnings) std::printf("tavolink: warning: %s\n", warning.c_str());
  std::vector<uint8_t> file = BuildMzFile(program);
  // Both files are written whole before either takes its place, so a link
  // that fails on the way leaves the old executable and map as they were.
  host::ReplacementFile executableFile, mapFile;
  WriteFile(executableFile, executable, std::string(file.begin(), file.end()), inputs);
  if (!map.empty()) WriteFile(mapFile, map, MapText(program), inputs);
  if (!executableFile.Commit()) Fail("cannot write " + executable);
  if (!map.empty() && !mapFile.Commit()) Fail("cannot write " + map);
}

}  // namespace

int RunTavolink(const std::vector<std::string>& arguments) {
  if (arguments.empty()) {
    std::fputs(kUsage, stdout);
    return kExitUsage;
  }
  // Asked for: the usage text is the whole answer, not a failed link.
  if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
    std::fputs(kUsage, stdout);
    return kExitLinked;
  }
  std::string text;
  for (const std::string& argument : arguments) text += (text.empty() ? "" : " ") + argument;
  std::string executable;
  host::InputFiles inputs;
  try {
    if (!text.empty() && text[0] == '@') {
      std::vector<uint8_t> contents = ReadBytes(text.substr(1), "response file", inputs);
      text = ResponseFileText(std::string(contents.begin(), contents.end()));
    }
    Link(text, executable, inputs);
  } catch (const LinkError& error) {
    // Nothing was put in the outputs' places: an executable or map an
    // earlier link left stays as it was.
    std::printf("tavolink: %s\n", error.message.c_str());
    std::fflush(stdout);
    return kExitLinkFailed;
  }
  return kExitLinked;
}

}  // namespace tavolink
