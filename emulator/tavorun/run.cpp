// The run: the program found and loaded, the debugger, the devices' output
// streamed to its destinations, the live screen or the final screen, the
// exit status.
#include "emulator/tavorun/run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "emulator/debugger/debug_info.h"
#include "emulator/debugger/debugger.h"
#include "emulator/tavorun/exit_codes.h"
#include "emulator/tavorun/live_screen.h"
#include "emulator/tavorun/screenshot.h"
#include "host/file_names.h"
#include "host/output_file.h"
#include "host/printer.h"
#include "host/signals.h"
#include "host/terminal.h"

namespace tavorun {

namespace {

std::string ToUtf8(std::string_view cp437) {
  std::string out;
  for (char c : cp437) {
    auto byte = static_cast<uint8_t>(c);
    if (byte == '\n' || byte == '\r' || byte == '\t' || byte == 0x07 || byte == 0x08) out.push_back(c);
    else out += host::Cp437ToUtf8(byte);
  }
  return out;
}

// The files the run writes (device output, the trace, the screenshot): all
// created before the program runs, so that one that cannot be written (a
// directory, a FIFO, a device, a read-only file, one of the run's inputs,
// or the file another of them writes) is a usage error before anything
// happens. A link in an output's place is replaced, never written through.
class RunOutputs {
 public:
  explicit RunOutputs(const host::InputFiles& inputs) : inputs_(inputs) {}

  // Checks `path` without making or changing anything, so that every output
  // is checked before the first one is emptied: the usage error's message
  // when it would be refused (its folder missing, its place not writable,
  // an input, or the place another output already names).
  bool Check(const std::string& path, std::string& error) {
    std::string input;
    host::OutputPlace place = host::CheckOutputPlace(path, inputs_, &input);
    if (place == host::OutputPlace::kIsInput) {
      error = "cannot write " + path + ": " + host::SameFileText(path, input);
      return false;
    }
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    struct stat info;
    if (place != host::OutputPlace::kFree || ::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
      error = "cannot write " + path;
      return false;
    }
    if (const std::string* other = checked_.Add(path)) {
      error = "cannot write " + path + ": " + host::SameOutputText(path, *other);
      return false;
    }
    return true;
  }

  // Creates `path` into `file`; the usage error's message when refused.
  bool Create(host::OutputFile& file, const std::string& path, std::string& error) {
    host::OutputPlace place = file.Create(path, inputs_);
    if (place == host::OutputPlace::kIsInput) {
      error = "cannot write " + path + ": " + host::SameFileText(path, file.ClashingInput());
      return false;
    }
    if (place != host::OutputPlace::kFree) {
      error = "cannot write " + path;
      return false;
    }
    made_.push_back(&file);
    if (file.IsNullDevice()) return true;
    if (const std::string* other = written_.Find(file.Identity())) {
      error = "cannot write " + path + ": " + host::SameOutputText(path, *other);
      return false;
    }
    written_.Add(path, file.Identity());
    return true;
  }

  // The run does not start after all: every output made for it is removed
  // again (a file it emptied included, which held nothing of this run).
  int Refuse(int status) {
    for (host::OutputFile* file : made_) file->Discard();
    made_.clear();
    return status;
  }

 private:
  const host::InputFiles& inputs_;
  host::InputFiles written_;
  host::OutputNames checked_;
  std::vector<host::OutputFile*> made_;
};

// The final screen on standard output: one line per row, each without its
// trailing blanks, and no empty rows after the last one with text. Every
// cell becomes its code-page-437 glyph in UTF-8, control characters too, so
// a cell holding a line feed cannot break the picture.
std::string FinalScreenText(const emulator::DosMachine& machine) {
  std::vector<std::string> rows;
  for (int row = 0; row < machine.ScreenRows(); ++row) {
    int end = machine.ScreenColumns();
    auto blank = [&](int column) {
      uint8_t c = machine.CharAt(row, column);
      return c == 0 || c == ' ';
    };
    while (end > 0 && blank(end - 1)) --end;
    std::string line;
    for (int column = 0; column < end; ++column) line += host::Cp437ToUtf8(machine.CharAt(row, column));
    rows.push_back(line);
  }
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  std::string text;
  for (const std::string& line : rows) text += line + "\n";
  return text;
}

// A file a device's output goes to as the program makes it, so that none of
// it piles up in memory.
struct DeviceFile {
  host::OutputFile file;

  void Write(std::string_view bytes) {
    if (file.IsOpen()) file.Write(bytes);
  }
  // Closes the file, reporting a file that could not be written.
  void Close() {
    if (file.IsOpen() && !file.Close()) std::fprintf(stderr, "tavorun: cannot write %s\n", file.Path().c_str());
  }
};

// The trace as a std::ostream for the debugger, written through an OutputFile.
class OutputFileBuffer final : public std::streambuf {
 public:
  explicit OutputFileBuffer(host::OutputFile& file) : file_(file) {}

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    char byte = traits_type::to_char_type(c);
    return file_.Write(&byte, 1) ? c : traits_type::eof();
  }
  std::streamsize xsputn(const char* bytes, std::streamsize count) override {
    return file_.Write(bytes, static_cast<size_t>(count)) ? count : 0;
  }

 private:
  host::OutputFile& file_;
};

// The transcript on standard output as it comes: CR LF becomes LF, the
// characters become UTF-8.
struct TranscriptStream {
  bool carriageReturn = false;  // a CR not yet written: a LF may follow

  void Write(std::string_view cp437) {
    std::string text;
    for (char c : cp437) {
      if (carriageReturn && c != '\n') text.push_back('\r');
      carriageReturn = c == '\r';
      if (!carriageReturn) text.push_back(c);
    }
    std::string out = ToUtf8(text);
    std::fwrite(out.data(), 1, out.size(), stdout);
  }
  void Finish() {
    if (carriageReturn) std::fputc('\r', stdout);
    carriageReturn = false;
  }
};

std::string ToneLine(const emulator::ToneEvent& tone) {
  char line[80];
  if (tone.bell) std::snprintf(line, sizeof line, "%.1f bell\n", tone.milliseconds);
  else if (tone.on) std::snprintf(line, sizeof line, "%.1f %.1f\n", tone.milliseconds, tone.frequency);
  else std::snprintf(line, sizeof line, "%.1f off\n", tone.milliseconds);
  return line;
}

// --stats: what the run cost, for users and benchmarks, and who ended it:
// a program's own return code can be one of tavorun's exit codes.
void PrintStats(const emulator::DosMachine& machine, double hostSeconds, const emulator::RunResult& result,
                int status) {
  auto instructions = static_cast<unsigned long long>(machine.InstructionCount());
  std::fprintf(stderr, "tavorun: cpu %s: %llu instructions, virtual time %.3f s, host time %.3f s",
               emulator::CpuKindName(machine.Cpu()), instructions, machine.VirtualMilliseconds() / 1000.0,
               hostSeconds);
  if (hostSeconds > 0) std::fprintf(stderr, " (%.1f million instructions/s)", instructions / hostSeconds / 1e6);
  std::fprintf(stderr, "\n");
  if (result.reason == emulator::StopReason::Exited) {
    std::fprintf(stderr, "tavorun: exit status %d: the program's own return code\n", status);
  } else {
    std::fprintf(stderr, "tavorun: exit status %d: tavorun's (%s)\n", status, emulator::StopReasonName(result.reason));
  }
}

// The name a user knows a device's output by, for the cut-short message.
std::string OutputName(const std::string& device) {
  if (device == "console") return "transcript";
  if (device.rfind("COM", 0) == 0) return "--com" + device.substr(3) + " output";
  return device + " output";
}

}  // namespace

int RunProgram(emulator::DosMachine& machine, Options& options) {
  // The program: as named, ignoring case, or with .COM or .EXE added.
  std::string found = host::FindExistingFile(options.program);
  if (found.empty() && host::ExtensionOf(options.program).empty()) {
    for (const char* extension : {".COM", ".EXE"}) {
      found = host::FindExistingFile(options.program + extension);
      if (!found.empty()) break;
    }
  }
  if (found.empty()) {
    std::fprintf(stderr, "tavorun: %s not found\n", options.program.c_str());
    return kLoadError;
  }
  std::string error;
  if (!machine.LoadFile(found, options.programArguments, &error)) {
    std::fprintf(stderr, "tavorun: %s: %s\n", found.c_str(), error.c_str());
    return kLoadError;
  }

  // The debugger: NAME.DBG and the source, the line breakpoints placed.
  bool debugging = options.debug.trace || options.debug.interactive || !options.debug.breakLines.empty();
  if (options.debug.quitAtBreak && options.debug.breakLines.empty()) return UsageError("--break-quit needs --break LINE");
  std::unique_ptr<emulator::Debugger> debugger;
  options.inputs.Add(found);
  if (debugging) {
    options.inputs.Add(host::DerivedName(found, "DBG"));
    options.inputs.Add(options.sourceFile.empty() ? host::DerivedName(found, "TAV") : options.sourceFile);
  }
  RunOutputs outputs(options.inputs);
  {
    std::vector<const std::string*> named{&options.printerFile, &options.serialFiles[0], &options.serialFiles[1],
                                          &options.serialFiles[2], &options.serialFiles[3], &options.soundFile,
                                          &options.screenshotFile};
    if (debugging) named.insert(named.begin(), &options.traceFile);
    for (const std::string* path : named) {
      if (!path->empty() && !outputs.Check(*path, error)) return UsageError(error);
    }
  }
  host::OutputFile traceFile;
  OutputFileBuffer traceBuffer(traceFile);
  std::ostream traceStream(&traceBuffer);
  if (debugging) {
    emulator::DebugInfo info;
    if (!emulator::LoadDebugFiles(found, options.sourceFile, info, &error)) {
      std::fprintf(stderr, "tavorun: %s\n", error.c_str());
      return kLoadError;
    }
    // The trace file is made once the debugger has taken the program, so
    // a refused session leaves whatever is at its name as it was.
    options.debug.traceOut = options.traceFile.empty() ? &std::cerr : &traceStream;
    options.debug.out = &std::cerr;
    options.debug.commands = &std::cin;
    options.debug.echoCommands = !isatty(STDIN_FILENO);
    debugger = std::make_unique<emulator::Debugger>(machine, std::move(info), options.debug);
    if (!debugger->Attach(&error)) {
      std::fprintf(stderr, "tavorun: %s does not match %s: %s (compile it again with X)\n",
                   host::DerivedName(found, "DBG").c_str(), found.c_str(), error.c_str());
      return kLoadError;
    }
    for (int line : options.debug.breakLines) {
      int at = debugger->CodeLineAtOrAfter(line);
      if (at == 0) {
        std::fprintf(stderr, "tavorun: --break %d: no line with code at or after it\n", line);
        return kUsageError;
      }
      if (at != line) std::fprintf(stderr, "tavorun: --break %d: that line has no code, stopping at line %d\n", line, at);
    }
    if (!options.traceFile.empty() && !outputs.Create(traceFile, options.traceFile, error))
      return outputs.Refuse(UsageError(error));
  }

  // Keys: the script first; then, on the live screen, the terminal's
  // keyboard; without a script, standard input (which a debugging session
  // keeps for its commands). A debugged program's screen is printed at the
  // end, so that it stays apart from what the debugger writes.
  bool live = host::StdoutIsScreen() && !debugging;
  if ((!options.haveKeys || live) && !options.debug.interactive) machine.UseHostKeyboard(true);
  if (!options.haveBound) options.bound = live ? 0 : emulator::kDefaultInstructionBound;
  if (!options.haveMaxSeconds) options.maxSeconds = live ? 0 : emulator::kDefaultMaxSeconds;
  machine.SetMaxSeconds(options.maxSeconds);

  // Devices: their output goes to its destination as it comes, counted
  // against the disk limit (the machine counts what reaches its sinks).
  // Every output file is made before the run: one that cannot be written
  // is refused now, not found out at the end.
  DeviceFile printerOutput, soundOutput, serialOutputs[4];
  host::OutputFile screenshot;
  const std::pair<DeviceFile*, const std::string*> deviceFiles[] = {
      {&printerOutput, &options.printerFile},        {&serialOutputs[0], &options.serialFiles[0]},
      {&serialOutputs[1], &options.serialFiles[1]}, {&serialOutputs[2], &options.serialFiles[2]},
      {&serialOutputs[3], &options.serialFiles[3]}, {&soundOutput, &options.soundFile}};
  for (const auto& [device, path] : deviceFiles) {
    if (!path->empty() && !outputs.Create(device->file, *path, error)) return outputs.Refuse(UsageError(error));
  }
  if (!options.screenshotFile.empty() && !outputs.Create(screenshot, options.screenshotFile, error))
    return outputs.Refuse(UsageError(error));
  // The screenshot is empty until the run ends: a break removes it, so no
  // empty picture passes for one taken.
  if (screenshot.IsOpen() && !screenshot.IsNullDevice())
    host::RemoveOnBreak(screenshot.Path().c_str(), screenshot.Identity());

  TranscriptStream transcriptStream;
  if (options.transcript && !live) machine.SetTranscriptSink([&](std::string_view bytes) { transcriptStream.Write(bytes); });
  host::Printer lpr;
  bool lprFailed = false;
  machine.SetPrinterSink([&](std::string_view bytes) {
    if (!options.printerFile.empty()) printerOutput.Write(bytes);
    else if (!lprFailed && !lpr.Write(bytes)) lprFailed = true;
  });
  for (int port = 0; port < 4; ++port) {
    DeviceFile& output = serialOutputs[port];
    if (!options.serialFiles[port].empty())
      machine.SetSerialSink(port, [&output](std::string_view bytes) { output.Write(bytes); });
  }
  bool soundCutShort = false;
  if (!options.soundFile.empty()) {
    machine.SetToneSink([&](const emulator::ToneEvent& tone) {
      std::string line = ToneLine(tone);
      uint64_t fits = machine.TakeOutputRoom(line.size());
      if (fits < line.size()) soundCutShort = true;
      soundOutput.Write(std::string_view(line).substr(0, fits));
    });
  }

  LiveScreen screen;
  screen.machine = &machine;
  // Ctrl-C and SIGTERM end the run with the same code on a terminal or not.
  host::InstallBreakHandler(kInterrupted);
  if (live) {
    // Registered before the screen's restore, so it runs after it.
    host::AddRestoreAction(&ParkCursorBelowScreen);
    screen.Begin();
    machine.SetRefreshHook(&LiveScreen::Refresh, &screen);
  }
  auto hostStart = std::chrono::steady_clock::now();
  emulator::RunResult result = machine.Run(options.bound);
  if (debugger) debugger->Finish(result);
  std::cerr.flush();
  double hostSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - hostStart).count();
  if (live) {
    screen.Draw();
    screen.terminal.End();
    host::RemoveRestoreAction(&ParkCursorBelowScreen);
    ParkCursorBelowScreen();
  } else if (options.transcript) {
    transcriptStream.Finish();
  } else {
    std::string text = FinalScreenText(machine);
    std::fwrite(text.data(), 1, text.size(), stdout);
  }
  std::fflush(stdout);

  // Devices.
  printerOutput.Close();
  lpr.Close();
  if (lprFailed)
    std::fprintf(stderr, "tavorun: printer output not printed: lpr could not be started (use --printer FILE)\n");
  for (DeviceFile& output : serialOutputs) output.Close();
  soundOutput.Close();
  if (traceFile.IsOpen() && !traceFile.Close())
    std::fprintf(stderr, "tavorun: cannot write %s\n", options.traceFile.c_str());
  if (options.keysFile && !options.keysFile->LateError().empty())
    std::fprintf(stderr, "tavorun: --keys-file %s: %s: the keys end there\n", options.keysFilePath.c_str(),
                 options.keysFile->LateError().c_str());
  std::vector<std::string> cutShort;
  for (const std::string& device : machine.CutShortOutputs()) cutShort.push_back(OutputName(device));
  if (soundCutShort) cutShort.push_back("--sound output");
  for (const std::string& name : cutShort)
    std::fprintf(stderr, "tavorun: %s cut short at the disk limit of %llu bytes (--max-disk-bytes)\n", name.c_str(),
                 static_cast<unsigned long long>(machine.MaxDiskBytes()));
  if (screenshot.IsOpen()) {
    std::string reason;
    if (!emulator::WriteScreenshot(machine, screenshot, &reason)) {
      screenshot.Discard();
      std::fprintf(stderr, "tavorun: no screenshot written: %s\n", reason.c_str());
    }
    host::KeepOnBreak(screenshot.Path().c_str());
  }

  int status = result.exitCode;
  if (result.reason != emulator::StopReason::Exited) {
    std::fprintf(stderr, "tavorun: %s\n", result.message.c_str());
    status = kLoadError;
    for (const ExitCodeEntry& entry : kExitCodes)
      if (entry.reason == result.reason) status = entry.code;
  }
  if (options.stats) PrintStats(machine, hostSeconds, result, status);
  return status;
}

}  // namespace tavorun
