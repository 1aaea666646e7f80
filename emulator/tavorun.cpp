// tavorun: runs a DOS program (COM or EXE) in the emulated PC.
//
// On a terminal the emulated 80x25 text screen is shown live and the keys
// come from the terminal. Otherwise the final text screen (or, with
// --transcript, the console output) is printed when the program ends, and a
// default instruction bound keeps a runaway program from running for ever.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "emulator/dos_machine.h"
#include "emulator/key_script.h"
#include "host/file_names.h"
#include "host/printer.h"
#include "host/signals.h"
#include "host/terminal.h"

namespace {

using emulator::StopReason;

// tavorun's own exit codes, beside the program's return code.
struct ExitCodeEntry {
  StopReason reason;
  int code;
  const char* meaning;
};
constexpr int kUsageError = 240;
constexpr int kLoadError = 241;
constexpr int kInterrupted = 130;  // Ctrl-C on the terminal (SIGINT) or SIGTERM
constexpr ExitCodeEntry kExitCodes[] = {
    {StopReason::Unsupported, 242, "the program called a service this machine does not have"},
    {StopReason::IllegalInstruction, 243, "an instruction that is not an 8086 instruction, or a CPU fault"},
    {StopReason::Timeout, 244, "the instruction bound was reached"},
    {StopReason::InputExhausted, 245, "the program waited for a key and the input had ended"},
    {StopReason::DivideOverflow, 246, "divide overflow (DOS printed \"Divide overflow\" and ended the program)"},
    {StopReason::Halted, 247, "the program halted or stopped without an exit call"},
};

void PrintHelp() {
  std::printf(
      "Usage: tavorun [options] PROGRAM[.COM|.EXE] [ARGUMENTS...]\n"
      "Runs a DOS program in an emulated PC (8086, DOS and BIOS services).\n"
      "\n"
      "Options:\n"
      "  --root DIR              host directory that is drive C: (default: current directory)\n"
      "  --keys TEXT             keys to type: \\r or \\n Enter, \\e Esc, \\t Tab, \\b Backspace,\n"
      "                          \\\\ backslash, {UP} {DOWN} {LEFT} {RIGHT} {HOME} {END} {PGUP}\n"
      "                          {PGDN} {INS} {DEL} {F1}..{F10}\n"
      "  --keys-file FILE        the same notation read from FILE\n"
      "                          (without keys, or when they are used up on the live screen:\n"
      "                          the terminal's keyboard; else the bytes of standard input)\n"
      "  --date YYYY-MM-DD       fixed start date (default: the host's date)\n"
      "  --time HH:MM:SS         fixed start time (default: the host's time)\n"
      "  --realtime              the BIOS clock follows the host clock instead of the\n"
      "                          executed instructions (65536 instructions per 1/18.2 s tick)\n"
      "  --max-instructions N    stop after N instructions (default when not on a terminal:\n"
      "                          %llu; 0 means no bound)\n"
      "  --transcript            print everything written through the console services\n"
      "                          instead of the final screen\n"
      "  --printer FILE          printer output to FILE (default: sent to lpr)\n"
      "  --com1 FILE ... --com4 FILE          what the program sends on a serial port\n"
      "  --com1-input FILE ... --com4-input FILE   what it receives there (default: each\n"
      "                          port without input file is a loopback)\n"
      "  --sound FILE            speaker events to FILE (milliseconds, frequency or off)\n"
      "  --cpu ENGINE            the CPU: 8086 (our own, the default), x86emu (libx86emu),\n"
      "                          lockstep (both, compared after every instruction; the first\n"
      "                          difference is reported and ends tavorun)\n"
      "  --stats                 at the end, the instructions executed, the virtual time and\n"
      "                          the host time, on standard error\n"
      "  --help                  this text\n"
      "\n"
      "Exit status: the program's return code (0-255), or:\n",
      static_cast<unsigned long long>(emulator::kDefaultInstructionBound));
  std::printf("  %d  usage error\n", kUsageError);
  std::printf("  %d  the program could not be loaded\n", kLoadError);
  for (const ExitCodeEntry& entry : kExitCodes) std::printf("  %d  %s\n", entry.code, entry.meaning);
  std::printf("  %d  interrupted: Ctrl-C on the live screen, or SIGTERM\n", kInterrupted);
}

bool ReadFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

bool WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

std::string ToUtf8(const std::string& cp437) {
  std::string out;
  for (char c : cp437) {
    auto byte = static_cast<uint8_t>(c);
    if (byte == '\n' || byte == '\r' || byte == '\t' || byte == 0x07 || byte == 0x08) out.push_back(c);
    else out += host::Cp437ToUtf8(byte);
  }
  return out;
}

// The live screen: only cells that changed since the last picture are sent
// (the terminal starts cleared in grey on black, attribute 07h).
struct LiveScreen {
  emulator::DosMachine* machine = nullptr;
  host::Terminal terminal;
  std::vector<int> shown = std::vector<int>(25 * 80, 0x0720);

  void Begin() {
    terminal.Begin();
    terminal.SetAttribute(0x07);
    terminal.Clear();
  }

  static void Refresh(void* context) { static_cast<LiveScreen*>(context)->Draw(); }

  void Draw() {
    int columns = machine->ScreenColumns();
    int next = -1;  // the cell the terminal's cursor is at after the last character
    for (int row = 0; row < 25; ++row) {
      for (int column = 0; column < 80; ++column) {
        int cell = column < columns ? machine->AttributeAt(row, column) << 8 | machine->CharAt(row, column) : 0x0720;
        int& old = shown[static_cast<size_t>(row * 80 + column)];
        if (old == cell) continue;
        old = cell;
        if (next != row * 80 + column) terminal.MoveTo(row, column);
        next = column + 1 < 80 ? row * 80 + column + 1 : -1;
        terminal.SetAttribute(static_cast<uint8_t>(cell >> 8));
        terminal.PutChar(static_cast<uint8_t>(cell));
      }
    }
    terminal.MoveTo(machine->CursorRow(), machine->CursorColumn());
    terminal.Flush();
  }
};

// The terminal's own restore (colours, scrolling region) leaves the cursor
// at the top left; this puts it on the line below the emulated screen so the
// shell's prompt does not overwrite the last picture. It runs from a signal
// handler too, so it only writes.
void ParkCursorBelowScreen() {
  constexpr char kBelowScreen[] = "\x1b[25;1H\r\n";
  ssize_t ignored = ::write(STDOUT_FILENO, kBelowScreen, sizeof kBelowScreen - 1);
  (void)ignored;
}

bool ParseNumbers(const std::string& text, char separator, int (&parts)[3]) {
  std::istringstream in(text);
  char a = 0, b = 0;
  if (!(in >> parts[0] >> a >> parts[1] >> b >> parts[2]) || a != separator || b != separator) return false;
  return in.peek() == EOF;
}

// --stats: what the run cost, for users and benchmarks.
void PrintStats(const emulator::DosMachine& machine, double hostSeconds) {
  auto instructions = static_cast<unsigned long long>(machine.InstructionCount());
  std::fprintf(stderr, "tavorun: cpu %s: %llu instructions, virtual time %.3f s, host time %.3f s",
               emulator::CpuKindName(machine.Cpu()), instructions, machine.VirtualMilliseconds() / 1000.0,
               hostSeconds);
  if (hostSeconds > 0) std::fprintf(stderr, " (%.1f million instructions/s)", instructions / hostSeconds / 1e6);
  std::fprintf(stderr, "\n");
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  emulator::DosMachine machine;
  emulator::DateTime dateTime;
  bool haveDate = false, haveTime = false, transcript = false, haveKeys = false, haveBound = false;
  bool stats = false;
  uint64_t bound = 0;
  std::string printerFile, soundFile;
  std::string serialFiles[4];
  std::string program;
  std::string programArguments;

  auto usage = [](const std::string& message) {
    std::fprintf(stderr, "tavorun: %s (see tavorun --help)\n", message.c_str());
    return kUsageError;
  };

  size_t i = 0;
  for (; i < args.size(); ++i) {
    const std::string& option = args[i];
    if (option.rfind("--", 0) != 0) break;
    if (option == "--help") {
      PrintHelp();
      return 0;
    }
    if (option == "--transcript") {
      transcript = true;
      continue;
    }
    if (option == "--realtime") {
      machine.SetRealtime(true);
      continue;
    }
    if (option == "--stats") {
      stats = true;
      continue;
    }
    if (i + 1 >= args.size()) return usage("option " + option + " needs a value");
    const std::string& value = args[++i];
    if (option == "--root") {
      if (!machine.SetRoot(value)) return usage("--root " + value + " is not a directory");
    } else if (option == "--keys" || option == "--keys-file") {
      std::string script = value;
      if (option == "--keys-file" && !ReadFile(value, script)) return usage("cannot read " + value);
      std::vector<uint16_t> words;
      std::string error;
      if (!emulator::ParseKeyScript(script, words, &error)) return usage(error);
      machine.SetKeyWords(words);
      haveKeys = true;
    } else if (option == "--date") {
      int parts[3];
      if (!ParseNumbers(value, '-', parts) || parts[0] < 1980 || parts[0] > 2099 || parts[1] < 1 ||
          parts[1] > 12 || parts[2] < 1 || parts[2] > 31)
        return usage("--date wants YYYY-MM-DD");
      dateTime.year = parts[0];
      dateTime.month = parts[1];
      dateTime.day = parts[2];
      haveDate = true;
    } else if (option == "--time") {
      int parts[3];
      if (!ParseNumbers(value, ':', parts) || parts[0] < 0 || parts[0] > 23 || parts[1] < 0 ||
          parts[1] > 59 || parts[2] < 0 || parts[2] > 59)
        return usage("--time wants HH:MM:SS");
      dateTime.hour = parts[0];
      dateTime.minute = parts[1];
      dateTime.second = parts[2];
      haveTime = true;
    } else if (option == "--max-instructions") {
      char* end = nullptr;
      bound = std::strtoull(value.c_str(), &end, 10);
      if (value.empty() || *end != 0 || value[0] == '-') return usage("--max-instructions wants a number");
      haveBound = true;
    } else if (option == "--cpu") {
      emulator::CpuKind kind;
      if (!emulator::ParseCpuKind(value, kind)) return usage("--cpu wants 8086, x86emu or lockstep");
      machine.SetCpu(kind);
    } else if (option == "--printer") {
      printerFile = value;
    } else if (option == "--sound") {
      soundFile = value;
    } else if (option.size() == 6 && option.rfind("--com", 0) == 0 && option[5] >= '1' && option[5] <= '4') {
      serialFiles[option[5] - '1'] = value;
      machine.SetSerialLoopback(option[5] - '1', false);
    } else if (option.size() == 12 && option.rfind("--com", 0) == 0 && option.substr(6) == "-input" &&
               option[5] >= '1' && option[5] <= '4') {
      std::string bytes;
      if (!ReadFile(value, bytes)) return usage("cannot read " + value);
      machine.SetSerialInput(option[5] - '1', bytes);
    } else {
      return usage("unknown option " + option);
    }
  }
  if (i >= args.size()) return usage("no program named");
  program = args[i++];
  for (; i < args.size(); ++i) programArguments += (programArguments.empty() ? "" : " ") + args[i];

  // Date and time: each part fixed on its own, the rest from the host.
  if (haveDate || haveTime) {
    time_t now = time(nullptr);
    struct tm local;
    localtime_r(&now, &local);
    if (!haveDate) {
      dateTime.year = local.tm_year + 1900;
      dateTime.month = local.tm_mon + 1;
      dateTime.day = local.tm_mday;
    }
    if (!haveTime) {
      dateTime.hour = local.tm_hour;
      dateTime.minute = local.tm_min;
      dateTime.second = local.tm_sec;
    }
    machine.SetDateTime(dateTime);
  }

  // The program: as named, ignoring case, or with .COM or .EXE added.
  std::string found = host::FindExistingFile(program);
  if (found.empty() && host::ExtensionOf(program).empty()) {
    for (const char* extension : {".COM", ".EXE"}) {
      found = host::FindExistingFile(program + extension);
      if (!found.empty()) break;
    }
  }
  if (found.empty()) {
    std::fprintf(stderr, "tavorun: %s not found\n", program.c_str());
    return kLoadError;
  }
  std::string error;
  if (!machine.LoadFile(found, programArguments, &error)) {
    std::fprintf(stderr, "tavorun: %s: %s\n", found.c_str(), error.c_str());
    return kLoadError;
  }

  // Keys: the script first; then, on the live screen, the terminal's
  // keyboard; without a script, standard input.
  bool live = host::StdoutIsScreen();
  if (!haveKeys || live) machine.UseHostKeyboard(true);
  if (!haveBound) bound = live ? 0 : emulator::kDefaultInstructionBound;
  LiveScreen screen;
  screen.machine = &machine;
  if (live) {
    host::InstallBreakHandler(kInterrupted);
    // Registered before the screen's restore, so it runs after it.
    host::AddRestoreAction(&ParkCursorBelowScreen);
    screen.Begin();
    machine.SetRefreshHook(&LiveScreen::Refresh, &screen);
  }
  auto hostStart = std::chrono::steady_clock::now();
  emulator::RunResult result = machine.Run(bound);
  double hostSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - hostStart).count();
  if (live) {
    screen.Draw();
    screen.terminal.End();
    host::RemoveRestoreAction(&ParkCursorBelowScreen);
    ParkCursorBelowScreen();
  } else if (transcript) {
    std::string text = machine.Transcript();
    std::string out;
    for (size_t k = 0; k < text.size(); ++k)
      if (!(text[k] == '\r' && k + 1 < text.size() && text[k + 1] == '\n')) out.push_back(text[k]);
    std::fputs(ToUtf8(out).c_str(), stdout);
  } else {
    std::string text = machine.ScreenText();
    if (!text.empty()) std::printf("%s\n", ToUtf8(text).c_str());
  }
  std::fflush(stdout);

  // Devices.
  int status = 0;
  if (!printerFile.empty()) {
    if (!WriteFile(printerFile, machine.PrinterOutput())) std::fprintf(stderr, "tavorun: cannot write %s\n", printerFile.c_str());
  } else if (!machine.PrinterOutput().empty()) {
    host::Printer lpr;
    if (!lpr.Write(machine.PrinterOutput()))
      std::fprintf(stderr, "tavorun: printer output not printed: lpr could not be started (use --printer FILE)\n");
  }
  for (int port = 0; port < 4; ++port) {
    if (!serialFiles[port].empty() && !WriteFile(serialFiles[port], machine.SerialOutput(port)))
      std::fprintf(stderr, "tavorun: cannot write %s\n", serialFiles[port].c_str());
  }
  if (!soundFile.empty()) {
    std::ostringstream out;
    for (const emulator::ToneEvent& tone : machine.Tones()) {
      char line[80];
      if (tone.bell) std::snprintf(line, sizeof line, "%.1f bell\n", tone.milliseconds);
      else if (tone.on) std::snprintf(line, sizeof line, "%.1f %.1f\n", tone.milliseconds, tone.frequency);
      else std::snprintf(line, sizeof line, "%.1f off\n", tone.milliseconds);
      out << line;
    }
    if (!WriteFile(soundFile, out.str())) std::fprintf(stderr, "tavorun: cannot write %s\n", soundFile.c_str());
  }

  if (stats) PrintStats(machine, hostSeconds);

  if (result.reason == StopReason::Exited) return result.exitCode;
  std::fprintf(stderr, "tavorun: %s\n", result.message.c_str());
  for (const ExitCodeEntry& entry : kExitCodes)
    if (entry.reason == result.reason) status = entry.code;
  return status ? status : kLoadError;
}
